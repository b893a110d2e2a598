#pragma once

#include "remap/wiring/board_wiring.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace ravelpin::testing {

// What a microcontroller reads at each address m it drives, from a chip
// holding burnt, through the wiring: memory pin Ak carries bit rows[k] of m,
// and data line Dj reads bit dataPin[j] of the stored byte. Works bit by bit,
// apart from the program's own passes.
inline std::vector<uint8_t> MicrocontrollerView(const std::vector<uint8_t>& burnt,
                                                std::span<const int> rows,
                                                const std::array<int, 8>& dataPin)
{
    const auto bit = [](uint32_t value, int n) { return (value >> n) & 1u; };
    std::vector<uint8_t> seen(size_t{1} << rows.size());
    for (uint32_t m = 0; m < seen.size(); ++m) {
        uint32_t memoryAddress = 0;
        for (size_t k = 0; k < rows.size(); ++k)
            memoryAddress |= bit(m, rows[k]) << k;
        const uint8_t stored = burnt.at(memoryAddress);
        uint32_t value = 0;
        for (size_t j = 0; j < dataPin.size(); ++j)
            value |= bit(stored, dataPin[j]) << j;
        seen[m] = static_cast<uint8_t>(value);
    }
    return seen;
}

// The same through a board's wiring, inverters and pins held at a level
// included: pin Ak carries bit rows[k] of m, inverted when bit k of
// addressInverted is set, or 0 for GND and 1 for VCC; line Dj reads bit
// data[j] of the stored byte, inverted when bit j of dataInverted is set.
inline std::vector<uint8_t> MicrocontrollerView(const std::vector<uint8_t>& burnt,
                                                const BoardWiring& wiring)
{
    const auto bit = [](uint32_t value, int n) { return (value >> n) & 1u; };
    std::vector<uint8_t> seen(size_t{1} << wiring.lines);
    for (uint32_t m = 0; m < seen.size(); ++m) {
        uint32_t memoryAddress = 0;
        for (int k = 0; k < wiring.lines; ++k) {
            const int row = wiring.address[static_cast<size_t>(k)];
            const uint32_t level = row == kTiedLow ? 0u
                                   : row == kTiedHigh
                                       ? 1u
                                       : bit(m, row) ^ bit(wiring.addressInverted, k);
            memoryAddress |= level << k;
        }
        const uint8_t stored = burnt.at(memoryAddress);
        uint32_t value = 0;
        for (size_t j = 0; j < wiring.data.size(); ++j)
            value |= (bit(stored, wiring.data[j]) ^ bit(wiring.dataInverted, static_cast<int>(j)))
                     << j;
        seen[m] = static_cast<uint8_t>(value);
    }
    return seen;
}

} // namespace ravelpin::testing
