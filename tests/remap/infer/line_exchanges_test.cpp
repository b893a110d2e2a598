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

} // namespace
} // namespace ravelpin
