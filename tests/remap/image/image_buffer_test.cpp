#include "remap/image/image_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace ravelpin {
namespace {

bool AllZero(const ImageBuffer& buffer)
{
    const auto bytes = buffer.Bytes();
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

// A buffer taken where a previous image of the same size was written and
// released is zeroed all the same, on the heap and in pages of its own.
TEST(ImageBuffer, EveryBufferStartsZeroedThoughItsMemoryHeldAnImageBefore)
{
    for (const size_t size : {size_t{1}, size_t{4096}, size_t{65536}, (size_t{512} << 10) - 1,
                              size_t{512} << 10, size_t{3} << 20}) {
        SCOPED_TRACE(size);
        for (int round = 0; round < 3; ++round) {
            ImageBuffer buffer(size);
            ASSERT_EQ(buffer.Bytes().size(), size);
            EXPECT_TRUE(AllZero(buffer));
            std::fill(buffer.Bytes().begin(), buffer.Bytes().end(), uint8_t{0xA5});
        }
    }
}

// Moving hands the bytes over; the buffer moved onto gives its own back.
TEST(ImageBuffer, MovedBuffersKeepTheirBytes)
{
    ImageBuffer small(4096);
    ImageBuffer large(size_t{1} << 20);
    small.Bytes()[4095] = 1;
    large.Bytes()[0] = 2;
    small = std::move(large);
    ASSERT_EQ(small.Bytes().size(), size_t{1} << 20);
    EXPECT_EQ(small.Bytes()[0], 2);
    const ImageBuffer taken(std::move(small));
    EXPECT_EQ(taken.Bytes()[0], 2);
}

} // namespace
} // namespace ravelpin
