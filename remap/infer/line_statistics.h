#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace ravelpin {

// Per address line, per data bit.
using BitCounts = std::vector<std::array<int64_t, 8>>;

// The pairs of addresses one line apart in an image of 2^lines bytes.
struct LineDifferences {
    // bits[i][j]: how many pairs one line i apart differ in bit j. A
    // permutation of the other lines, an inverter on any line and a
    // permutation of the data bits only move these counts about.
    BitCounts bits;
    // Per line, how many pairs differ at all.
    std::vector<int64_t> pairs;
};
LineDifferences Differences(std::span<const uint8_t> image, int lines);

// How far apart two lines' counts are.
int64_t RowDistance(const std::array<int64_t, 8>& first, const std::array<int64_t, 8>& second);

// For each address line i and data bit j: how many bytes whose address has
// line i high have bit j set; and, last, per data bit, how many bytes in all.
BitCounts HighHalves(std::span<const uint8_t> image, int lines);

} // namespace ravelpin
