#include "line_statistics.h"

#include <algorithm>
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
    LineDifferences differences{BitCounts(static_cast<size_t>(lines)),
                                std::vector<int64_t>(static_cast<size_t>(lines))};
    for (int i = 0; i < lines; ++i) {
        std::array<int64_t, 256> histogram{};
        const size_t step = size_t{1} << i;
        for (size_t block = 0; block < image.size(); block += 2 * step)
            for (size_t a = block; a < block + step; ++a)
                ++histogram[image[a] ^ image[a + step]];
        AddBits(histogram, differences.bits[static_cast<size_t>(i)]);
        differences.pairs[static_cast<size_t>(i)] =
            static_cast<int64_t>(image.size() / 2) - histogram[0];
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
