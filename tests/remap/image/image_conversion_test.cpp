#include "microcontroller_view.h"
#include "random_permutation.h"
#include "remap/image/image_conversion.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <random>

namespace ravelpin {
namespace {

using testing::Bytes;

// A random wiring of `lines` pins with inverters on either side and `tied`
// pins held at a level.
BoardWiring RandomWiring(size_t lines, size_t tied, std::mt19937& random)
{
    BoardWiring wiring = IdentityWiring(static_cast<int>(lines));
    wiring.address = testing::RandomPermutation(lines, random);
    std::shuffle(wiring.data.begin(), wiring.data.end(), random);
    wiring.addressInverted = static_cast<uint32_t>(random()) & ((1u << lines) - 1);
    wiring.dataInverted = static_cast<uint8_t>(random());
    for (size_t n = 0; n < tied; ++n)
        wiring.address[random() % lines] = random() % 2 ? kTiedLow : kTiedHigh;
    return wiring;
}

// An image the microcontroller can see through the wiring: the same on both
// sides of every line that no pin reaches.
Bytes SeeableImage(const BoardWiring& wiring, uint32_t seed)
{
    uint32_t reached = 0;
    for (int row : wiring.VaryingRows())
        if (row >= 0)
            reached |= 1u << row;
    const Bytes random = testing::PatternBytes(size_t{1} << wiring.lines, seed);
    Bytes image(random.size());
    for (uint32_t x = 0; x < image.size(); ++x)
        image[x] = random[x & reached];
    return image;
}

Bytes AsBytes(const ImageBuffer& buffer)
{
    return {buffer.Bytes().begin(), buffer.Bytes().end()};
}

TEST(Conversion, InvertersAndTiedPinsBurnWhatTheMicrocontrollerMustSee)
{
    std::mt19937 random(11);
    for (int trial = 0; trial < 40; ++trial) {
        const size_t lines = 8 + static_cast<size_t>(trial % 11);
        const size_t tied = static_cast<size_t>(trial % 3);
        const BoardWiring wiring = RandomWiring(lines, tied, random);
        const Bytes source = SeeableImage(wiring, static_cast<uint32_t>(trial));
        for (const UnreachableFill fill : {UnreachableFill(0xA5), UnreachableFill()}) {
            const Bytes burnt = AsBytes(Scramble(source, wiring, fill));
            ASSERT_EQ(testing::MicrocontrollerView(burnt, wiring), source) << "trial " << trial;
            // What a tied pin keeps out of reach holds the fill byte, or a
            // copy of what the microcontroller reaches.
            const uint32_t tiedPins = wiring.TiedPins();
            const uint32_t high = wiring.TiedHighPins();
            for (uint32_t m = 0; m < burnt.size(); ++m) {
                if ((m & tiedPins) != high) {
                    ASSERT_EQ(burnt[m], fill ? *fill : burnt[(m & ~tiedPins) | high])
                        << "trial " << trial << ", address " << m;
                }
            }
            ASSERT_EQ(AsBytes(Descramble(burnt, wiring)), source) << "trial " << trial;
        }
    }
}

TEST(Conversion, PiecesGiveTheWholeImagesBytes)
{
    std::mt19937 random(5);
    // 1 MiB and up is gathered on every core.
    for (const auto& [lines, tied] : {std::pair<size_t, size_t>{16, 0}, {16, 2}, {20, 0}}) {
        BoardWiring wiring = RandomWiring(lines, tied, random);
        const Bytes source = SeeableImage(wiring, 9);
        for (const bool descramble : {false, true}) {
            const ConvertedPieces pieces(source, wiring, descramble);
            Bytes pieced(source.size());
            for (size_t first = 0; first < pieced.size(); first += 1000)
                pieces.Fill(first, std::span(pieced).subspan(
                                       first, std::min<size_t>(1000, pieced.size() - first)));
            const Bytes whole =
                AsBytes(descramble ? Descramble(source, wiring) : Scramble(source, wiring));
            EXPECT_EQ(pieced, whole) << lines << " lines, " << tied << " tied, descramble "
                                     << descramble;
        }
    }
}

} // namespace
} // namespace ravelpin
