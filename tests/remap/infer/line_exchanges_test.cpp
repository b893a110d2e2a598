#include "inference_images.h"
#include "remap/infer/line_exchanges.h"

#include <gtest/gtest.h>

#include <random>

namespace ravelpin {
namespace {

// The bytes an exchange of two lines changes, counted without burning, are
// the bytes that burning through the exchanged wiring changes: for lines
// below, across and above a word of eight bytes, straight and mirrored.
TEST(AddressExchangeChanges, CountsTheBytesTheExchangedWiringBurnsOtherwise)
{
    std::mt19937 random(8);
    testing::Bytes seen = testing::RandomImage(4096, random);
    for (size_t a = 0; a < seen.size(); a += 3)
        seen[a] = seen[a ^ 0x12]; // some bytes alike across lines 1 and 4
    const BoardWiring straight = IdentityWiring(12);
    const testing::Bytes chip = testing::Burn(seen, straight);
    for (size_t i = 0; i < 12; ++i)
        for (size_t j = i + 1; j < 12; ++j)
            for (bool mirrored : {false, true}) {
                const testing::Bytes other =
                    testing::Burn(seen, testing::Exchanged(straight, i, j, mirrored));
                size_t changed = 0;
                for (size_t a = 0; a < chip.size(); ++a)
                    changed += chip[a] != other[a];
                EXPECT_EQ(AddressExchangeChanges(seen, static_cast<int>(i), static_cast<int>(j),
                                                 mirrored),
                          changed)
                    << "A" << i << " and A" << j << (mirrored ? ", mirrored" : "");
            }
}

// Images compared 64 bytes at a time where the processor can, the rest
// eight and then one at a time: lengths on and beside those steps, every
// byte differing, none, and a few.
TEST(DifferingBytes, CountsEveryDifferenceWhateverTheLength)
{
    std::mt19937 random(12);
    for (const size_t size : {0u, 1u, 7u, 8u, 63u, 64u, 65u, 127u, 128u, 200u, 4096u, 4103u}) {
        const testing::Bytes first = testing::RandomImage(size, random);
        for (const int every : {1, 5, 0}) {
            testing::Bytes second = first;
            size_t changed = 0;
            for (size_t a = 0; every != 0 && a < size; a += static_cast<size_t>(every)) {
                second[a] ^= static_cast<uint8_t>(1u << (a % 8));
                ++changed;
            }
            EXPECT_EQ(DifferingBytes(first, second), changed) << size << " bytes, every " << every;
        }
    }
}

} // namespace
} // namespace ravelpin
