#include "remap/image/image_conversion.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <random>

namespace ravelpin {
namespace {

using testing::Bytes;

// What a microcontroller reads through a window onto a bank-switched chip,
// its page register holding `bank`, worked out bit by bit: pin Ak carries
// line rows[k] of the address, or bit banks[k] of the register.
uint8_t BankedRead(const Bytes& chip, const std::vector<std::pair<bool, int>>& pins,
                   uint32_t inverted, uint32_t bank, uint32_t address)
{
    uint32_t at = 0;
    for (size_t k = 0; k < pins.size(); ++k) {
        const auto [isBank, n] = pins[k];
        const uint32_t level = ((isBank ? bank : address) >> n) & 1u;
        at |= (level ^ ((inverted >> k) & 1u)) << k;
    }
    return chip.at(at);
}

// A 256 KiB chip behind a 16 KiB window (A0-A13), its four top pins on a
// page register's bits in a shuffled order, some through inverters: the
// microcontroller reads, in bank b at address x, byte b * 16 KiB + x of the
// image, and the chip undoes back to the image.
TEST(BankBits, EachBankReadsItsPartOfTheImage)
{
    std::mt19937 random(14);
    for (int trial = 0; trial < 6; ++trial) {
        std::vector<std::pair<bool, int>> pins;
        std::vector<int> lines(14);
        std::iota(lines.begin(), lines.end(), 0);
        std::shuffle(lines.begin(), lines.end(), random);
        std::vector<int> bits{0, 1, 2, 3};
        std::shuffle(bits.begin(), bits.end(), random);
        BoardWiring wiring = IdentityWiring(18);
        std::vector<BankBit> banks;
        const auto inverted = static_cast<uint32_t>(random()) & 0x3FFFFu;
        for (size_t k = 0; k < 14; ++k) {
            wiring.address[k] = lines[k];
            pins.emplace_back(false, lines[k]);
        }
        wiring.addressInverted = inverted & 0x3FFFu;
        for (size_t k = 14; k < 18; ++k) {
            banks.push_back({k, bits[k - 14], ((inverted >> k) & 1u) != 0});
            pins.emplace_back(true, bits[k - 14]);
        }
        PlaceBankBits(wiring, banks);
        ASSERT_EQ(wiring.WindowLines(), 14);
        const Bytes image = testing::PatternBytes(size_t{1} << 18, static_cast<uint32_t>(trial));
        const ImageBuffer burnt = Scramble(image, wiring);
        const Bytes chip(burnt.Bytes().begin(), burnt.Bytes().end());
        for (uint32_t bank = 0; bank < 16; ++bank)
            for (uint32_t x = 0; x < (1u << 14); x += 97)
                ASSERT_EQ(BankedRead(chip, pins, inverted, bank, x), image[(bank << 14) + x])
                    << "trial " << trial << ", bank " << bank << ", address " << x;
        const ImageBuffer seen = Descramble(chip, wiring);
        EXPECT_TRUE(std::equal(image.begin(), image.end(), seen.Bytes().begin())) << trial;
    }
}

// The window is what the microcontroller's own lines reach: with line A12
// on no pin but A13 on one, the window is still 16 KiB.
TEST(BankBits, TheWindowEndsAtTheHighestLineAPinReceives)
{
    BoardWiring wiring = IdentityWiring(16);
    wiring.address[12] = kTiedLow;
    wiring.address[13] = 13;
    PlaceBankBits(wiring, std::vector<BankBit>{{14, 1, false}, {15, 0, false}});
    EXPECT_EQ(wiring.WindowLines(), 14);
    EXPECT_EQ(wiring.address[14], 15);
    EXPECT_EQ(wiring.address[15], 14);
}

} // namespace
} // namespace ravelpin
