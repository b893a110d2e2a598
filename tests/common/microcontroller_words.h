#pragma once

#include "remap/wiring/word_wiring.h"

#include <cstdint>
#include <span>
#include <vector>

namespace ravelpin::testing {

// What a 16-bit microcontroller reads at each word it addresses from memories
// holding `memories` through the wiring, worked out bit by bit apart from the
// program's passes: for data line Dj, the memory holding pin data[j] (bus pins
// 0-7 the low one, 8-15 the high one, or one word-wide memory whose image
// holds each word low byte first unless bigEndian), addressed through its own
// pins: pin Ak carries byte address line address[k] (or a level), inverted
// where marked.
inline std::vector<uint16_t> MicrocontrollerWords(const std::vector<std::vector<uint8_t>>& memories,
                                                  const WordWiring& wiring, bool bigEndian = false)
{
    const auto bit = [](uint32_t value, int n) { return (value >> n) & 1u; };
    const bool pair = memories.size() == 2;
    std::vector<uint16_t> seen(size_t{1} << wiring.lines);
    for (uint32_t word = 0; word < seen.size(); ++word) {
        const uint32_t byteAddress = word << 1;
        uint32_t value = 0;
        for (size_t j = 0; j < 16; ++j) {
            const int pin = wiring.data[j];
            const size_t half = static_cast<size_t>(pin / 8);
            const ChipAddress& chip = wiring.Chip(half);
            uint32_t at = 0;
            for (size_t k = 0; k < chip.address.size(); ++k) {
                const int line = chip.address[k];
                const uint32_t level = line == kTiedLow    ? 0u
                                       : line == kTiedHigh ? 1u
                                                           : bit(byteAddress, line) ^
                                                                 bit(chip.inverted, static_cast<int>(k));
                at |= level << k;
            }
            uint32_t stored = 0;
            if (pair)
                stored = memories[half].at(at) << (8 * half);
            else
                stored = bigEndian ? memories[0].at(2 * at) << 8 | memories[0].at(2 * at + 1)
                                   : memories[0].at(2 * at) | memories[0].at(2 * at + 1) << 8;
            value |= (bit(stored, pin) ^ bit(wiring.dataInverted, static_cast<int>(j))) << j;
        }
        seen[word] = static_cast<uint16_t>(value);
    }
    return seen;
}

// The words of an image held in bytes, low byte first unless bigEndian.
inline std::vector<uint16_t> WordsOf(std::span<const uint8_t> bytes, bool bigEndian)
{
    std::vector<uint16_t> words(bytes.size() / 2);
    for (size_t w = 0; w < words.size(); ++w)
        words[w] = static_cast<uint16_t>(bigEndian ? bytes[2 * w] << 8 | bytes[2 * w + 1]
                                                   : bytes[2 * w] | bytes[2 * w + 1] << 8);
    return words;
}

} // namespace ravelpin::testing
