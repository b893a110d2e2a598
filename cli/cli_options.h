#pragma once

#include "cli/files/named_pipes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ravelpin::cli {

// What the command line asks for, before any file is looked at.
struct Options {
    bool descramble = false;
    bool infer = false;
    bool verify = false;
    bool strict = false;
    bool allowEmpty = false;
    bool allowPipes = false;
    bool help = false;
    bool version = false;
    uint8_t fill = 0xFF;
    bool mirror = false; // --fill=mirror
    std::optional<std::string> capacity;
    std::optional<std::string> address;
    std::optional<std::string> data;
    std::optional<std::string> wiringFile;
    std::optional<std::string> writeWiring;
    std::optional<std::string> inputFormat;
    std::optional<std::string> outputFormat;
    std::optional<std::string> makeProbe;
    std::optional<std::string> fromNetlist;
    std::optional<std::string> memory;
    std::optional<std::string> cpu;
    std::optional<std::string> cpuAddress;
    std::optional<std::string> cpuData;
    uint64_t seed = 1;
    std::vector<std::string> operands;
};

// How the command's files treat a pipe named by a path.
inline NamedPipes PipesOf(const Options& options)
{
    return options.allowPipes ? NamedPipes::Allowed : NamedPipes::Refused;
}

// Parses GNU-style options. Throws UsageError for an unknown option, a
// missing or malformed value, or a wrong number of operands.
Options ParseOptions(int argc, char** argv);

// The text of --help.
std::string HelpText();

} // namespace ravelpin::cli
