/*
 * Checks the conversions that work on a whole image at once. GatherImage fills each output address
 * from its source position through a byte map, and must agree with the byte-by-byte AddressPass.
 * ScatterImage goes the other way, so a gather followed by a scatter with the inverse byte map
 * must return the source. Scattering needs a true permutation of the lines; gathering does not.
 */
#include "microcontroller_view.h"
#include "random_permutation.h"
#include "remap/image/address_pass.h"
#include "remap/image/data_pass.h"
#include "remap/image/image_permutation.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <stdexcept>

namespace ravelpin {
namespace {

using testing::Bytes;

// The map that leaves every byte as it is, for tests that look at address lines alone.
ByteMap Identity()
{
    ByteMap map{};
    for (size_t b = 0; b < map.size(); ++b)
        map[b] = static_cast<uint8_t>(b);
    return map;
}

TEST(GatherImage, GivesWhatTheStreamingPassGivesForAnyWiring)
{
    std::mt19937 random(3);
    const Bytes image = testing::PatternBytes(size_t{1} << 20);
    // Trials 0 to 29 run through 8 to 16 lines, and the last six use 20.
    for (int trial = 0; trial < 36; ++trial) {
        // 20 lines: large enough to be shared among threads
        const size_t lines = trial >= 30 ? 20 : 8 + static_cast<size_t>(trial % 9);
        std::vector<int> rows = testing::RandomPermutation(lines, random);
        if (trial % 3 == 0) // repeated lines add up, and may reach beyond the count
            rows[random() % lines] = rows[random() % lines];
        const auto count = static_cast<int32_t>(1u << lines);
        Bytes streamed;
        try {
            AddressPass(image, rows, count, [&](uint8_t byte) { streamed.push_back(byte); });
        } catch (const std::out_of_range&) {
            // A wiring that AddressPass refuses must be refused here too, and before anything is
            // written: the 0x5A filling has to survive.
            Bytes untouched(static_cast<size_t>(count), 0x5A);
            EXPECT_THROW(GatherImage(image, rows, Identity(), untouched), std::out_of_range);
            EXPECT_EQ(untouched, Bytes(static_cast<size_t>(count), 0x5A));
            continue;
        }
        Bytes gathered(static_cast<size_t>(count));
        GatherImage(image, rows, Identity(), gathered);
        EXPECT_EQ(gathered, streamed) << "trial " << trial;
    }
}

TEST(ImagePermutation, RoundTripsAndReadsBackThroughTheWiringAtEveryLineCount)
{
    std::mt19937 random(24);
    for (size_t lines = 12; lines <= 24; ++lines) {
        const Bytes source =
            testing::PatternBytes(size_t{1} << lines, static_cast<uint32_t>(lines));
        const std::vector<int> rows = testing::RandomPermutation(lines, random);
        std::array<int, 8> dataPin{0, 1, 2, 3, 4, 5, 6, 7};
        std::shuffle(dataPin.begin(), dataPin.end(), random);

        Bytes burnt(source.size());
        const auto data = DataPassTable(DataWeights(dataPin));
        GatherImage(source, rows, data, burnt);
        // The burnt chip, read through the same wiring, must show the source; this checks the
        // gather without relying on ScatterImage.
        ASSERT_EQ(testing::MicrocontrollerView(burnt, rows, dataPin), source) << lines << " lines";

        // dataPin is a permutation, so data yields each byte value exactly once and the loop fills
        // every entry. If data[1] is 0x80, undo[0x80] becomes 1.
        ByteMap undo{};
        for (size_t b = 0; b < undo.size(); ++b)
            undo[data[b]] = static_cast<uint8_t>(b);
        Bytes seen(source.size());
        // The rows are passed just as they were to GatherImage; only the byte map has to be
        // inverted by the caller.
        ScatterImage(burnt, rows, undo, seen);
        ASSERT_EQ(seen, source) << lines << " lines";
    }
}

TEST(ScatterImage, RefusesAWiringThatIsNoPermutation)
{
    Bytes burnt(4096);
    Bytes seen(4096);
    std::vector<int> rows(12);
    std::iota(rows.begin(), rows.end(), 0);
    rows[3] = 4;
    EXPECT_THROW(ScatterImage(burnt, rows, Identity(), seen), std::invalid_argument);
    rows[3] = 12;
    EXPECT_THROW(ScatterImage(burnt, rows, Identity(), seen), std::invalid_argument);
}

} // namespace
} // namespace ravelpin
