/*
 * Runs one conversion in a folder of its own and gathers what the tests compare: the texts
 * reported, and the code and message of an EInOutError.
 */
#pragma once

#include "recorded_reports.h"
#include "remap/conversion_run.h"
#include "remap/exception.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ravelpin {

using testing::Bytes;

inline const std::string kCheck1 = "Le fichier source n'existe pas";
inline const std::string kCheck2 = "Vous n'avez pas indiqué de fichier de destination";
inline const std::string kCheck3 = "Le fichier de destination est identique au fichier source";
inline constexpr size_t k32K = 32768;

struct Outcome {
    std::vector<std::string> checks;
    std::vector<std::string> completions;
    int32_t code = 0;
    std::string message;
};

inline Outcome Convert(const std::string& source, const std::string& destination,
                       const LineWiring& wiring = {})
{
    Outcome outcome;
    // Declared outside the try, so texts recorded before a failure still reach the outcome.
    testing::RecordedReports reports;
    try {
        ConversionRun(source, destination, wiring, reports);
    } catch (const EInOutError& error) {
        outcome.code = error.Code();
        outcome.message = error.Message();
    }
    outcome.checks = reports.checks;
    outcome.completions = reports.completions;
    return outcome;
}

// count must not exceed bytes.size().
inline Bytes Head(const Bytes& bytes, size_t count)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<long>(count));
}

class ConversionRunTest : public ::testing::Test {
protected:
    void SetUp() override { testing::WriteBytes("src.bin", source); }

    // Constructing the folder makes it the current directory, so the relative names in SetUp and
    // in the tests land there; GoogleTest builds a new fixture, and so a new folder, for each
    // test.
    testing::ScratchFolder folder;
    const Bytes source = testing::PatternBytes(k32K);
};

} // namespace ravelpin
