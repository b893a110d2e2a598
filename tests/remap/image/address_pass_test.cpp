/*
 * Checks how a wiring of address lines picks bytes from an image. SourcePositions turns an address
 * a into P(a), the sum of the line weights of its set bits, and AddressPass hands image[P(a)] to a
 * callback for a = 0 up to count - 1. CapacityTable supplies the count for a capacity choice.
 * Weights are added, not ORed, so a line used twice carries into higher positions and P(a) can
 * leave the image.
 */
#include "remap/image/address_pass.h"
#include "remap/wiring/capacity_table.h"
#include "remap/wiring/line_weights.h"
#include "remap/wiring/line_wiring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace ravelpin {
namespace {

using Lines = std::array<int, 16>;

// Collects the bytes in the order AddressPass emits them, so out[a] is the byte fetched for
// address a.
std::vector<uint8_t> Gather(const std::vector<uint8_t>& image, const Lines& lines, int32_t count)
{
    std::vector<uint8_t> out;
    AddressPass(image, lines, count, [&](uint8_t byte) { out.push_back(byte); });
    return out;
}

// 64 KiB whose byte n is n mod 251, so nearby positions differ.
std::vector<uint8_t> PositionImage(size_t size = 65536)
{
    // 251 is prime, so two positions a power of two apart never hold the same byte, and a
    // misplaced line shows up.
    std::vector<uint8_t> image(size);
    for (size_t n = 0; n < image.size(); ++n)
        image[n] = static_cast<uint8_t>(n % 251);
    return image;
}

// The default wiring, with pin Ak on line k; the tests below change single rows of it.
Lines Identity()
{
    return LineWiring{}.AddressLine;
}

TEST(LineWeights, AreTablesOfPowersOfTwo)
{
    EXPECT_EQ(AddressLineWeight(0), 1);
    EXPECT_EQ(AddressLineWeight(9), 512);
    EXPECT_EQ(AddressLineWeight(15), 32768);
    EXPECT_EQ(AddressLineWeight(23), 8388608); // chips beyond the window's 64 KiB
    EXPECT_EQ(DataLineWeight(0), 1);
    EXPECT_EQ(DataLineWeight(7), 128);
    // -1 and 24 are the nearest values outside the valid range 0 to 23; for data lines the range
    // ends at 7.
    for (int bad : {-1, 24})
        EXPECT_THROW(AddressLineWeight(bad), std::out_of_range) << bad;
    for (int bad : {-1, 8})
        EXPECT_THROW(DataLineWeight(bad), std::out_of_range) << bad;
}

TEST(CapacityTable, GivesByteCountsAndFallsBackTo64K)
{
    // Choices 0 to 4 double from 4 KiB to 64 KiB. Other values, negative ones included, give 65536
    // instead of failing.
    const std::vector<std::pair<int, int32_t>> cases{{0, 4096},   {1, 8192},  {2, 16384},
                                                     {3, 32768},  {4, 65536}, {5, 65536},
                                                     {-1, 65536}, {99, 65536}};
    for (auto [choice, count] : cases)
        EXPECT_EQ(CapacityTable(choice), count) << "choice " << choice;
}

TEST(AddressPass, IdentityGivesFirstCountBytes)
{
    const auto image = PositionImage();
    for (int choice = 0; choice <= 4; ++choice) {
        const int32_t count = CapacityTable(choice);
        const auto out = Gather(image, Identity(), count);
        ASSERT_EQ(out.size(), static_cast<size_t>(count));
        EXPECT_TRUE(std::equal(out.begin(), out.end(), image.begin())) << "choice " << choice;
    }
    EXPECT_EQ(SourcePositions(Identity())(0xFFFF), 0xFFFF);
}

TEST(AddressPass, RowsAboveTheCapacityNeverContribute)
{
    auto lines = Identity();
    // With a count of 4096 only address bits 0 to 11 are ever set. Were one of these rows
    // consulted, its weight of 32768 would point far outside the 4096-byte image.
    lines[12] = lines[13] = lines[14] = lines[15] = 15;
    const auto image = PositionImage(4096);
    EXPECT_EQ(Gather(image, lines, 4096), image);
}

// One wiring with the positions expected from it. Pins not listed in rows keep their identity
// line.
struct PositionCase {
    const char* name;
    std::vector<std::pair<int, int>> rows;               // pin k, line
    std::vector<std::pair<uint32_t, int32_t>> positions; // a, P(a)
};

TEST(SourcePositions, FollowTheWiringAndAddWithCarry)
{
    const std::vector<PositionCase> cases{
        {"A0/A1 swapped",
         {{0, 1}, {1, 0}},
         {{0, 0}, {1, 2}, {2, 1}, {3, 3}, {4, 4}, {5, 6}, {6, 5}, {7, 7}}},
        {"A0 and A1 both on line 0", {{0, 0}, {1, 0}}, {{1, 1}, {2, 1}, {3, 2}, {4095, 4094}}},
        {"A15 on line 0, A0 on line 15",
         {{0, 15}, {15, 0}},
         {{1, 32768}, {0x8000, 1}, {0xFFFF, 0xFFFF}}},
        {"all rows on line 15",
         {{0, 15},
          {1, 15},
          {2, 15},
          {3, 15},
          {4, 15},
          {5, 15},
          {6, 15},
          {7, 15},
          {8, 15},
          {9, 15},
          {10, 15},
          {11, 15},
          {12, 15},
          {13, 15},
          {14, 15},
          {15, 15}},
         {{0xFFFF, 16 * 32768}}},
    };
    for (const auto& c : cases) {
        auto lines = Identity();
        for (auto [pin, line] : c.rows)
            lines[static_cast<size_t>(pin)] = line;
        const SourcePositions P(lines);
        for (auto [a, position] : c.positions)
            EXPECT_EQ(P(a), position) << c.name << ", a = " << a;
    }
}

TEST(AddressPass, SwappedLowLinesReorderBytes)
{
    auto lines = Identity();
    std::swap(lines[0], lines[1]);
    const auto out = Gather(PositionImage(), lines, 4096);
    // Addresses 1 and 2 trade their bytes, and so do 5 and 6; where both bits are equal, as in 0,
    // 3, 4 and 7, nothing moves.
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 8),
              (std::vector<uint8_t>{0, 2, 1, 3, 4, 6, 5, 7}));
}

TEST(AddressPass, RepeatedLineAddsInsteadOfOr)
{
    auto lines = Identity();
    lines[1] = 0;
    const auto out = Gather(PositionImage(), lines, 4096);
    EXPECT_EQ(out[3], 2); // an OR would have fetched byte 1
    EXPECT_EQ(out[4095], 4094 % 251);
}

TEST(AddressPass, RefusesToReadOutsideTheImage)
{
    auto lines = Identity();
    // A11 now weighs 4096 instead of 2048, so address 2048 is the first to fall outside.
    lines[11] = 12; // at 4 KiB, A11 reaches for a 8 KiB position
    int calls = 0;
    const auto image = PositionImage(4096);
    EXPECT_THROW(AddressPass(image, lines, 4096, [&](uint8_t) { ++calls; }), std::out_of_range);
    // The identity wiring needs position 4095, which an image of 4095 bytes just lacks.
    EXPECT_THROW(AddressPass(PositionImage(4095), Identity(), 4096, [&](uint8_t) { ++calls; }),
                 std::out_of_range);
    // Addresses 0 to 2047 of the first wiring are valid, so a check made byte by byte would have
    // called back 2048 times. The whole wiring has to be checked before the first byte goes out.
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace ravelpin
