#include "inference_images.h"
#include "remap/infer/line_statistics.h"

#include <gtest/gtest.h>

#include <random>

namespace ravelpin {
namespace {

// The counts each byte contributes, taken one byte at a time, for images
// smaller and larger than the runs the counting gathers.
TEST(HighHalves, CountEachDataBitWhereEachLineIsHigh)
{
    std::mt19937 random(4);
    for (int lines : {3, 6, 7, 12, 13}) {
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

} // namespace
} // namespace ravelpin
