#include "line_statistics.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace ravelpin {

namespace {

// Adds to counts[j] the number of bytes of a histogram with bit j set.
void AddBits(const std::array<int64_t, 256>& histogram, std::array<int64_t, 8>& counts)
{
    for (int value = 0; value < 256; ++value)
        for (int j = 0; j < 8; ++j)
            if (value & (1 << j))
                counts[static_cast<size_t>(j)] += histogram[static_cast<size_t>(value)];
}

constexpr int kRunLines = 6;

// Per run of 2^kRunLines bytes, how many have each data bit set: eight
// bytes at a time, each bit gathered in the lanes of a word.
std::vector<std::array<uint8_t, 8>> RunOnes(std::span<const uint8_t> image)
{
    constexpr size_t kRun = size_t{1} << kRunLines;
    constexpr uint64_t kLanes = 0x0101010101010101ull;
    std::vector<std::array<uint8_t, 8>> runs(image.size() / kRun);
    for (size_t r = 0; r < runs.size(); ++r) {
        std::array<uint64_t, 8> lanes{};
        for (size_t a = r * kRun; a < (r + 1) * kRun; a += 8) {
            uint64_t word = 0;
            std::memcpy(&word, image.data() + a, sizeof word);
            for (size_t j = 0; j < 8; ++j)
                lanes[j] += (word >> j) & kLanes;
        }
        // Each lane holds at most 8; their sum lands in the top lane.
        for (size_t j = 0; j < 8; ++j)
            runs[r][j] = static_cast<uint8_t>((lanes[j] * kLanes) >> 56);
    }
    return runs;
}

} // namespace

LineDifferences Differences(std::span<const uint8_t> image, int lines)
{
    // Words are read eight bytes at a time, the byte at the lowest address
    // in the lowest lane.
    static_assert(std::endian::native == std::endian::little);
    LineDifferences differences{BitCounts(static_cast<size_t>(lines)),
                                std::vector<int64_t>(static_cast<size_t>(lines))};
    const auto word = [&](size_t a) {
        uint64_t value = 0;
        std::memcpy(&value, image.data() + a, sizeof value);
        return value;
    };
    for (int i = 0; i < lines; ++i) {
        // Two histograms, a lane each in turn, so that equal bytes in a row
        // do not wait on one another's count.
        std::array<std::array<int64_t, 256>, 2> halves{};
        const size_t step = size_t{1} << i;
        // Erased stretches, where most pairs are equal, go by eight pairs at
        // a time; equal pairs land on entry 0, which counts no bit.
        const auto add = [&](uint64_t differing) {
            if (differing == 0)
                return;
            for (int lane = 0; lane < 64; lane += 16) {
                ++halves[0][(differing >> lane) & 0xFFu];
                ++halves[1][(differing >> (lane + 8)) & 0xFFu];
            }
        };
        if (image.size() < 8) {
            for (size_t block = 0; block < image.size(); block += 2 * step)
                for (size_t a = block; a < block + step; ++a)
                    add(image[a] ^ image[a + step]);
        } else if (step < 8) {
            // Both bytes of a pair lie in one word: the lanes whose index
            // has bit i clear hold the pairs.
            const uint64_t lanes = step == 1   ? 0x00FF00FF00FF00FFull
                                   : step == 2 ? 0x0000FFFF0000FFFFull
                                               : 0x00000000FFFFFFFFull;
            for (size_t a = 0; a < image.size(); a += 8) {
                const uint64_t value = word(a);
                add((value ^ (value >> (8 * step))) & lanes);
            }
        } else {
            for (size_t block = 0; block < image.size(); block += 2 * step)
                for (size_t a = block; a < block + step; a += 8)
                    add(word(a) ^ word(a + step));
        }
        std::array<int64_t, 256> histogram{};
        for (size_t value = 0; value < histogram.size(); ++value)
            histogram[value] = halves[0][value] + halves[1][value];
        AddBits(histogram, differences.bits[static_cast<size_t>(i)]);
        int64_t pairs = 0;
        for (size_t value = 1; value < histogram.size(); ++value)
            pairs += histogram[value];
        differences.pairs[static_cast<size_t>(i)] = pairs;
    }
    return differences;
}

int64_t RowDistance(const std::array<int64_t, 8>& first, const std::array<int64_t, 8>& second)
{
    int64_t distance = 0;
    for (size_t j = 0; j < 8; ++j)
        distance += std::llabs(first[j] - second[j]);
    return distance;
}

BitCounts HighHalves(std::span<const uint8_t> image, int lines)
{
    BitCounts counts(static_cast<size_t>(lines) + 1);
    std::array<int64_t, 256> all{};
    for (uint8_t byte : image)
        ++all[byte];
    AddBits(all, counts[static_cast<size_t>(lines)]);
    // The lines within a run of 64 bytes are counted byte by byte; each
    // higher line's high half holds whole runs, whose ones are counted once.
    const int inRun = std::min(lines, kRunLines);
    for (int i = 0; i < inRun; ++i) {
        std::array<int64_t, 256> high{};
        const size_t step = size_t{1} << i;
        for (size_t block = step; block < image.size(); block += 2 * step)
            for (size_t a = block; a < block + step; ++a)
                ++high[image[a]];
        AddBits(high, counts[static_cast<size_t>(i)]);
    }
    if (lines == inRun)
        return counts;
    const std::vector<std::array<uint8_t, 8>> runs = RunOnes(image);
    for (int i = inRun; i < lines; ++i) {
        const size_t runStep = size_t{1} << (i - inRun);
        auto& high = counts[static_cast<size_t>(i)];
        for (size_t block = runStep; block < runs.size(); block += 2 * runStep)
            for (size_t r = block; r < block + runStep; ++r)
                for (size_t j = 0; j < 8; ++j)
                    high[j] += runs[r][j];
    }
    return counts;
}

} // namespace ravelpin
