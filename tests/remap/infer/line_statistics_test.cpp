#include "inference_images.h"
#include "remap/infer/line_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <random>

namespace ravelpin {
namespace {

// The counts each byte contributes, taken one byte at a time, for images
// smaller and larger than the 64 addresses the counting takes at a time.
TEST(HighHalves, CountEachDataBitWhereEachLineIsHigh)
{
    std::mt19937 random(4);
    for (int lines : {3, 6, 7, 12, 13, 19}) {
        const testing::Bytes image = testing::RandomImage(size_t{1} << lines, random);
        BitCounts expected(static_cast<size_t>(lines) + 1);
        for (size_t a = 0; a < image.size(); ++a)
            for (size_t j = 0; j < 8; ++j) {
                const int64_t one = (image[a] >> j) & 1;
                expected[static_cast<size_t>(lines)][j] += one;
                for (size_t i = 0; i < static_cast<size_t>(lines); ++i)
                    if ((a >> i) & 1)
                        expected[i][j] += one;
            }
        EXPECT_EQ(HighHalves(image, lines), expected) << lines << " lines";
    }
}

// Pairs one line apart, counted one pair at a time, in random bytes and in
// erased stretches where most pairs are equal; lines within 64 addresses
// and above, and an image of many blocks of the size counted in the cache,
// with lines beyond a block.
TEST(Differences, CountEachDataBitThatDiffersAcrossEachLine)
{
    std::mt19937 random(6);
    for (int lines : {3, 4, 12, 13, 14, 19}) {
        testing::Bytes image = testing::RandomImage(size_t{1} << lines, random);
        std::fill(image.begin() + static_cast<ptrdiff_t>(image.size() / 3), image.end() - 5,
                  0xFF);
        // Every pair across line 3 differing in every bit: the counts of a
        // word's lanes run past what a byte holds.
        if (lines == 14)
            for (size_t a = 0; a < image.size(); ++a)
                image[a] = (a >> 3) & 1 ? 0xFF : 0x00;
        LineDifferences expected{BitCounts(static_cast<size_t>(lines)),
                                 std::vector<int64_t>(static_cast<size_t>(lines))};
        for (size_t i = 0; i < static_cast<size_t>(lines); ++i)
            for (size_t a = 0; a < image.size(); ++a) {
                if ((a >> i) & 1)
                    continue;
                const uint8_t differ = image[a] ^ image[a | (size_t{1} << i)];
                expected.pairs[i] += differ != 0;
                for (size_t j = 0; j < 8; ++j)
                    expected.bits[i][j] += (differ >> j) & 1;
            }
        const LineDifferences counted = Differences(image, lines);
        EXPECT_EQ(counted.bits, expected.bits) << lines << " lines";
        EXPECT_EQ(counted.pairs, expected.pairs) << lines << " lines";
    }
}

} // namespace
} // namespace ravelpin
