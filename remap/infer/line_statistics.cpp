#include "line_statistics.h"

#include <cstdlib>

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
    for (int i = 0; i < lines; ++i) {
        std::array<int64_t, 256> high{};
        const size_t step = size_t{1} << i;
        for (size_t block = step; block < image.size(); block += 2 * step)
            for (size_t a = block; a < block + step; ++a)
                ++high[image[a]];
        AddBits(high, counts[static_cast<size_t>(i)]);
    }
    return counts;
}

} // namespace ravelpin
