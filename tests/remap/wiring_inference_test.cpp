/*
 * Checks that a board's wiring can be worked out from two images: the one the processor sees and
 * the one burnt in the memory. The tests make a random wiring, scramble an image through it and
 * hand both images to the inference. They cover a wiring that is fully determined, one that is
 * ambiguous because much of the image is erased, and a pair of unrelated images.
 */
#include "random_permutation.h"
#include "remap/image_conversion.h"
#include "remap/wiring_inference.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <random>

namespace ravelpin {
namespace {

using testing::Bytes;

BoardWiring RandomWiring(size_t lines, std::mt19937& random)
{
    BoardWiring wiring = IdentityWiring(static_cast<int>(lines));
    wiring.address = testing::RandomPermutation(lines, random);
    std::shuffle(wiring.data.begin(), wiring.data.end(), random);
    // The mask keeps inversion bits only for lines that exist: 12 lines leave the low 12 bits,
    // 0xFFF.
    wiring.addressInverted = static_cast<uint32_t>(random()) & ((1u << lines) - 1);
    wiring.dataInverted = static_cast<uint8_t>(random());
    return wiring;
}

Bytes Burn(const Bytes& seen, const BoardWiring& wiring)
{
    const ImageBuffer burnt = Scramble(seen, wiring);
    return {burnt.Bytes().begin(), burnt.Bytes().end()};
}

TEST(InferWiring, FindsTheTrueWiringOfARandomImage)
{
    std::mt19937 random(21);
    for (int trial = 0; trial < 24; ++trial) {
        // Runs through 12 to 19 lines, so images from 4 KiB to 512 KiB, three times over the 24
        // trials.
        const size_t lines = 12 + static_cast<size_t>(trial % 8);
        const BoardWiring truth = RandomWiring(lines, random);
        const Bytes seen = testing::PatternBytes(size_t{1} << lines, static_cast<uint32_t>(trial));
        const InferredWiring found = InferWiring(seen, Burn(seen, truth));
        EXPECT_EQ(found.mismatches, 0u) << "trial " << trial;
        EXPECT_EQ(found.wiring.VaryingRows().size(), lines);
        EXPECT_TRUE(std::equal(found.wiring.address.begin(), found.wiring.address.end(),
                               truth.address.begin()))
            << "trial " << trial;
        EXPECT_EQ(found.wiring.data, truth.data) << "trial " << trial;
        EXPECT_EQ(found.wiring.addressInverted, truth.addressInverted) << "trial " << trial;
        EXPECT_EQ(found.wiring.dataInverted, truth.dataInverted) << "trial " << trial;
        EXPECT_TRUE(found.addressGroups.empty() && found.dataGroups.empty()) << "trial " << trial;
    }
}

TEST(InferWiring, NamesTheLinesAFirmwareImageCannotTellApart)
{
    // Code in the first 1 KiB of 32 KiB, the rest erased: the top lines only
    // ever select erased bytes, so they cannot be told apart.
    std::mt19937 random(8);
    Bytes seen(32768, 0xFF);
    const Bytes code = testing::PatternBytes(1024, 4);
    std::copy(code.begin(), code.end(), seen.begin());
    const BoardWiring truth = RandomWiring(15, random);
    const Bytes burnt = Burn(seen, truth);
    const InferredWiring found = InferWiring(seen, burnt);
    EXPECT_EQ(found.mismatches, 0u);
    // Compares the burnt images, not the wirings: the code needs address bits 0 to 9, so bits 10
    // to 14 can trade places without changing a byte, and the wiring found may differ from the
    // true one.
    EXPECT_EQ(Burn(seen, found.wiring), burnt);
    ASSERT_FALSE(found.addressGroups.empty());
}

TEST(InferWiring, SaysHowMuchAnotherImageLeavesUnexplained)
{
    std::mt19937 random(2);
    const Bytes seen = testing::PatternBytes(4096, 1);
    const Bytes other = testing::PatternBytes(4096, 2);
    // At most 95 of the 4096 bytes may agree by chance.
    EXPECT_GT(InferWiring(seen, other).mismatches, 4000u);
}

} // namespace
} // namespace ravelpin
