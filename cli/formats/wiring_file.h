#pragma once

#include "remap/wiring/board_wiring.h"
#include "remap/wiring/word_wiring.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ravelpin::cli {

// Reads a wiring file: one "A3 = A7" (memory pin = microcontroller line) or
// "D0 = D5" (microcontroller line = memory pin) per line, the capacity on a
// line of its own, "#" starting a comment. Pins not named keep the line of
// their own number. A line left unknown ("A14 = ?") is refused until it is
// filled in. A line "16 bits" makes it a 16-bit bus: the capacity is the
// image's, the address lines are the microcontroller's byte address lines
// (pin Ak on line Ak+1 unless named), D0-D15, and the lines after "[D0-D7]"
// or "[D8-D15]" wire that memory of a pair alone. Throws LineRefusal naming
// the line at fault, or InputRefusal for a missing capacity.
BusWiring ReadWiringFile(std::string_view text);

// Comments set after the lines of a wiring file: per memory address pin Ak,
// per microcontroller data line Dj; empty ones are left out. Lines in the
// masks are written unknown ("A14 = ?").
struct WiringNotes {
    std::vector<std::string> address;
    std::array<std::string, 8> data;
    uint32_t unknownAddress = 0;
    uint8_t unknownData = 0;
};

// The file that ReadWiringFile reads back as wiring.
std::string WiringFileText(const BoardWiring& wiring, const WiringNotes& notes = {});
// The same for a 16-bit bus, the notes per memory (one set for a word-wide
// memory) and per microcontroller data line.
struct WordWiringNotes {
    std::array<std::vector<std::string>, 2> address;
    std::array<std::string, 16> data;
    std::array<uint32_t, 2> unknownAddress{};
    uint16_t unknownData = 0;
};
std::string WiringFileText(const WordWiring& wiring, const WordWiringNotes& notes = {});

} // namespace ravelpin::cli
