#pragma once

#include "cli_process.h"
#include "random_permutation.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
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

// The worked example's wiring on an 8 KiB chip: A0 and A1 swapped, D0 and D7.
inline const std::vector<std::string> kSwapped{"-c", "8Ko",
                                               "-a", "A1,A0,A2,A3,A4,A5,A6,A7,A8,A9,A10,A11,A12",
                                               "-d", "D7,D1,D2,D3,D4,D5,D6,D0"};

// The same wiring on a chip of size bytes (a power of two): A0 and A1
// swapped, D0 and D7.
inline std::vector<std::string> SwappedOn(size_t size)
{
    std::vector<int> lines;
    for (size_t line = 0; (size_t{1} << line) < size; ++line)
        lines.push_back(static_cast<int>(line));
    std::swap(lines[0], lines[1]);
    return {"-c", std::to_string(size),     "-a", LineList('A', lines),
            "-d", "D7,D1,D2,D3,D4,D5,D6,D0"};
}

// args with more arguments after them.
inline std::vector<std::string> With(std::vector<std::string> args,
                                     std::initializer_list<std::string> more)
{
    args.insert(args.end(), more);
    return args;
}

inline std::string AsText(const Bytes& bytes)
{
    return {bytes.begin(), bytes.end()};
}

// A wiring file's lines without their comments, for comparing what they say.
inline std::string Uncommented(const std::string& text)
{
    std::string lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, std::min(text.find('#', start), end) - start);
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        if (!line.empty())
            lines += line + "\n";
        start = end + 1;
    }
    return lines;
}

// The names in the current folder.
inline std::vector<std::string> FolderNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class CliTest : public ::testing::Test {
protected:
    ScratchFolder folder;
};

} // namespace ravelpin::testing
