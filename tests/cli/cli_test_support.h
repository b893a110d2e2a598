#pragma once

#include "cli_process.h"
#include "random_permutation.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace ravelpin::testing {

// A list option's value: "A3,A0,A1" for prefix 'A'.
template <class Lines> std::string LineList(char prefix, const Lines& lines)
{
    std::string text;
    for (int line : lines)
        text += (text.empty() ? "" : ",") + std::string(1, prefix) + std::to_string(line);
    return text;
}

inline std::string AsText(const Bytes& bytes)
{
    return {bytes.begin(), bytes.end()};
}

class CliTest : public ::testing::Test {
protected:
    ScratchFolder folder;
};

} // namespace ravelpin::testing
