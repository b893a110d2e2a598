#pragma once

#include "cli/files/named_pipes.h"
#include "cli/formats/wiring_entries.h"

#include "remap/records/record_lines.h"
#include "remap/wiring/word_wiring.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ravelpin::cli {

// What the command line asks for, before any file is looked at, each value
// read once into what it means.
struct Options {
    bool descramble = false;
    bool infer = false;
    bool verify = false;
    bool sum = false; // also given by --verify
    bool strict = false;
    bool allowEmpty = false;
    bool allowPipes = false;
    bool help = false;
    bool version = false;
    uint8_t fill = 0xFF;
    bool mirror = false;                           // --fill=mirror
    std::optional<int> lines;                      // --capacity, in address lines of bytes
    int capacityWidth = 0;                         // of the part --capacity names, if it says
    std::optional<std::vector<LineEntry>> address; // memory pin A0 first
    std::optional<std::vector<LineEntry>> data;    // microcontroller line D0 first
    std::optional<ByteOrder> byteOrder;            // of the image's words, on a 16-bit bus
    std::optional<ByteOrder> chipByteOrder;        // of a word-wide memory's image
    std::optional<std::array<std::string, 2>> pair; // the memories on D0-D7 and D8-D15
    std::optional<std::string> wiringFile;
    std::optional<std::string> writeWiring;
    std::optional<Format> inputFormat;
    std::optional<std::string> outputFormat; // read with the destination it is for
    std::optional<std::string> makeProbe;
    std::optional<std::string> fromNetlist;
    std::optional<std::string> memory;
    std::optional<std::string> cpu;
    std::optional<std::vector<std::string>> cpuAddress; // pin names, line 0 first
    std::optional<std::vector<std::string>> cpuData;
    uint64_t seed = 1;
    std::vector<std::string> operands;

    // A conversion's images read and written: the operands, and --pair's
    // files in place of the destination or, undoing, of the source.
    std::vector<std::string> Sources() const;
    std::vector<std::string> Destinations() const;

    // A 16-bit bus: sixteen data lines, a pair, or a word-wide part.
    bool Words() const
    {
        return (data && data->size() == 16) || pair || capacityWidth == 16;
    }
};

// How the command's files treat a pipe named by a path.
inline NamedPipes PipesOf(const Options& options)
{
    return options.allowPipes ? NamedPipes::Allowed : NamedPipes::Refused;
}

// Parses GNU-style options. Throws UsageError for an unknown option, a
// missing or malformed value (naming its option), options that do not go
// together, or a wrong number of operands.
Options ParseOptions(int argc, char** argv);

// The text of --help.
std::string HelpText();

} // namespace ravelpin::cli
