#pragma once

#include "board_wiring.h"

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

namespace ravelpin {

// The order of a 16-bit word's two bytes in a file: low byte (D0-D7) first,
// or high byte first.
enum class ByteOrder { Little, Big };

// One memory's address pins on a 16-bit bus: entry k is the microcontroller
// byte address line wired to pin Ak (A1 and up: A0 chooses a byte within a
// word and reaches no pin), or kTiedLow, kTiedHigh; bit k of inverted for a
// line through an inverter.
struct ChipAddress {
    std::vector<int> address;
    uint32_t inverted = 0;

    bool operator==(const ChipAddress&) const = default;
};

// A 16-bit bus: one word-wide memory, or a pair of 8-bit memories whose data
// pins D0-D7 are the bus's pins 0-7 (the low memory) and 8-15 (the high
// one). Data entry j is the pin that microcontroller line Dj reads, bit j of
// dataInverted for a line through an inverter.
struct WordWiring {
    int lines = 0; // address pins of each memory: 2^lines words
    // One entry when every memory is wired alike; else the low memory's, then
    // the high one's.
    std::vector<ChipAddress> chips;
    std::array<int, 16> data{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    uint16_t dataInverted = 0;

    const ChipAddress& Chip(size_t half) const { return chips.size() == 1 ? chips[0] : chips[half]; }
    bool WiredApart() const { return chips.size() == 2 && chips[0] != chips[1]; }
    // The bytes the microcontroller sees.
    size_t ImageSize() const { return size_t{2} << lines; }
};

// The wiring of an 8-bit memory or of a 16-bit bus.
using BusWiring = std::variant<BoardWiring, WordWiring>;

// Every pin on the microcontroller line of its own number, A0 on A1.
WordWiring IdentityWordWiring(int lines);

// The 8-bit wiring that moves the words the memory of one half (0 low, 1
// high) receives as pairs of bytes: its pin A0 is the byte within a word on
// both sides, and pin Ak+1 the memory's pin Ak. Its data lines are the
// identity; words are remapped by WordMap.
BoardWiring ByteLanes(const WordWiring& wiring, size_t half);

// Microcontroller words to memory words through the data lines, inverters
// included: a table per byte of the word, XORed in.
class WordMap {
public:
    explicit WordMap(const WordWiring& wiring);

    uint16_t operator()(uint16_t seen) const
    {
        return static_cast<uint16_t>(low_[seen & 0xFFu] | high_[seen >> 8]) ^ flip_;
    }

    // The map that undoes this one.
    WordMap Inverse() const;

private:
    WordMap() = default;

    std::array<uint16_t, 256> low_{};
    std::array<uint16_t, 256> high_{};
    uint16_t flip_ = 0;
};

} // namespace ravelpin
