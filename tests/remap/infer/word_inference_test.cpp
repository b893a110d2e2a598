/*
 * Scrambles a known image through a chosen wiring to get the memory contents, then asks the
 * inference to recover the wiring from the image and those contents alone. The answer is judged
 * mainly by its effect: burning the image again through the found wiring has to give the same
 * bytes. A second test burns an unrelated image and expects the inference to report that nothing
 * explains it.
 */
#include "inference_images.h"
#include "random_word_wiring.h"
#include "remap/infer/word_inference.h"

#include <gtest/gtest.h>

#include <random>

namespace ravelpin {
namespace {

using testing::Bytes;

// Copies each scrambled buffer into a vector of its own, so the result outlives the buffers and
// two burns can be compared with ==.
std::vector<Bytes> Burnt(const Bytes& image, const WordWiring& wiring, ByteOrder order,
                         WordChips chips)
{
    std::vector<Bytes> memories;
    for (const ImageBuffer& memory : ScrambleWords(image, wiring, order, chips))
        memories.emplace_back(memory.Bytes().begin(), memory.Bytes().end());
    return memories;
}

InferredWordWiring Inferred(const Bytes& image, ByteOrder order, const std::vector<Bytes>& burnt,
                            WordChips chips)
{
    // The spans only view the vectors in burnt, which must stay alive and unresized during the
    // call.
    const std::vector<std::span<const uint8_t>> spans(burnt.begin(), burnt.end());
    return InferWordWiring(image, order, spans, chips);
}

// Word-wide memories and pairs wired alike or apart, data lines crossing
// from one half of the bus to the other, inverters anywhere: the wiring
// found burns the read-back, and a random image leaves no doubt.
TEST(WordInference, FindsTheWiringThatBurnsTheReadBack)
{
    std::mt19937 random(1616);
    for (int trial = 0; trial < 24; ++trial) {
        // Line counts run from 9 to 18, and the remainders by 3, 4 and 5 mix the other choices
        // differently. Trial 11, for example, has 10 lines, a pair wired apart, a firmware image
        // and big-endian order.
        const int lines = 9 + trial % 10;
        const bool pair = trial % 3 != 0;
        const bool apart = pair && trial % 3 == 2;
        const bool firmware = trial % 4 == 3;
        const WordWiring wiring = testing::RandomWordWiring(lines, apart, 0, random);
        const ByteOrder order = trial % 2 ? ByteOrder::Big : ByteOrder::Little;
        const WordChips chips{pair, trial % 5 == 1 ? ByteOrder::Big : ByteOrder::Little};
        // Two bytes for each word address: 9 lines give 1024 bytes, 18 give 524288.
        const size_t size = size_t{2} << lines;
        const Bytes image =
            firmware ? testing::FirmwareImage(size, random) : testing::RandomImage(size, random);
        const auto burnt = Burnt(image, wiring, order, chips);
        const InferredWordWiring found = Inferred(image, order, burnt, chips);
        const std::string what = "trial " + std::to_string(trial) + ", " +
                                 std::to_string(lines) + " lines" + (pair ? ", pair" : "") +
                                 (apart ? " wired apart" : "") + (firmware ? ", firmware" : "");
        EXPECT_TRUE(found.ExplainsReadBack()) << what;
        EXPECT_EQ(found.differing, 0u) << what;
        EXPECT_EQ(Burnt(image, found.wiring, order, chips), burnt) << what;
        // Only random images are held to the exact wiring; for a firmware image, a wiring that
        // reproduces the burnt bytes is enough.
        if (!firmware) {
            EXPECT_TRUE(found.Certain()) << what;
            EXPECT_EQ(found.wiring.data, wiring.data) << what;
            EXPECT_EQ(found.wiring.dataInverted, wiring.dataInverted) << what;
            EXPECT_EQ(found.wiring.chips, wiring.chips) << what;
        }
    }
}

// Another image burnt is no wiring of this one.
TEST(WordInference, AnotherImageIsNotExplained)
{
    std::mt19937 random(7);
    const Bytes image = testing::RandomImage(size_t{2} << 12, random);
    const Bytes other = testing::RandomImage(image.size(), random);
    const WordChips chips{true};
    const auto burnt = Burnt(other, IdentityWordWiring(12), ByteOrder::Little, chips);
    EXPECT_FALSE(Inferred(image, ByteOrder::Little, burnt, chips).ExplainsReadBack());
}

} // namespace
} // namespace ravelpin
