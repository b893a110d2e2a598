#pragma once

#include <array>
#include <future>
#include <cstdint>
#include <span>
#include <utility>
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

// One count of an image and of its read-back, the read-back's on a thread of
// its own: the two take the same time.
template <typename Count>
auto OfBoth(const Count& count, std::span<const uint8_t> seen, std::span<const uint8_t> burnt)
{
    auto burntCount = std::async(std::launch::async, [&] { return count(burnt); });
    auto seenCount = count(seen);
    return std::pair{std::move(seenCount), burntCount.get()};
}

} // namespace ravelpin
