#include "inference_images.h"
#include "remap/image/image_conversion.h"
#include "remap/infer/probe_image.h"
#include "remap/infer/wiring_inference.h"
#include "remap/wiring/capacity_table.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>

namespace ravelpin {
namespace {

using testing::Burn;
using testing::Bytes;
using testing::Exchanged;
using testing::FirmwareImage;
using testing::RandomImage;
using testing::RandomWiring;

// Random bytes made alike under some exchanges of lines: lines 3 and 7 trade
// places unseen, lines 1 and 9 trade places inverted unseen, the top line
// repeats the lower half, and lines 4 and 5 differ in one byte only.
Bytes SymmetricImage(size_t size, std::mt19937& random)
{
    Bytes image = RandomImage(size / 2, random);
    const auto swapped = [](size_t a, int i, int j, bool mirrored) {
        const size_t bits = (size_t{1} << i) | (size_t{1} << j);
        const bool differ = ((a >> i) ^ (a >> j)) & 1;
        return differ != mirrored ? a ^ bits : a;
    };
    for (size_t a = 0; a < image.size(); ++a) {
        image[a] = image[std::min(a, swapped(a, 3, 7, false))];
        image[a] = image[std::min(a, swapped(a, 1, 9, true))];
    }
    for (size_t a = 0; a < image.size(); ++a)
        image[a] = image[std::min(a, swapped(a, 4, 5, false))];
    image[0x10] ^= 0x5A; // lines 4 and 5 now differ in bytes 0x10 and 0x20
    image.resize(size);
    std::copy(image.begin(), image.begin() + static_cast<ptrdiff_t>(size / 2),
              image.begin() + static_cast<ptrdiff_t>(size / 2));
    return image;
}

BoardWiring DataExchanged(BoardWiring wiring, size_t j, size_t j2, bool mirrored)
{
    std::swap(wiring.data[j], wiring.data[j2]);
    const uint8_t both = static_cast<uint8_t>((1u << j) | (1u << j2));
    const bool differ = ((wiring.dataInverted >> j) ^ (wiring.dataInverted >> j2)) & 1;
    if (differ != mirrored)
        wiring.dataInverted ^= both;
    return wiring;
}

// The groups of lines whose exchange burns the same chip, found by burning.
std::vector<std::vector<int>> BurntGroups(const Bytes& seen, const BoardWiring& wiring, bool data)
{
    const Bytes burnt = Burn(seen, wiring);
    const size_t count = data ? 8 : static_cast<size_t>(wiring.lines);
    // Address groups name microcontroller lines: pin of each line.
    std::map<int, size_t> pinOf;
    for (size_t k = 0; k < count; ++k)
        pinOf[data ? static_cast<int>(k) : wiring.address[k]] = k;
    std::vector<std::vector<int>> groups;
    for (int line = 0; line < static_cast<int>(count); ++line) {
        bool joined = false;
        for (auto& group : groups) {
            const size_t a = pinOf[group.front()];
            const size_t b = pinOf[line];
            for (bool mirrored : {false, true}) {
                const BoardWiring other = data ? DataExchanged(wiring, a, b, mirrored)
                                               : Exchanged(wiring, a, b, mirrored);
                if (!joined && Burn(seen, other) == burnt) {
                    group.push_back(line);
                    joined = true;
                }
            }
        }
        if (!joined)
            groups.push_back({line});
    }
    std::erase_if(groups, [](const auto& group) { return group.size() < 2; });
    return groups;
}

uint32_t BurntFreeLines(const Bytes& seen, const BoardWiring& wiring)
{
    const Bytes burnt = Burn(seen, wiring);
    uint32_t free = 0;
    for (size_t k = 0; k < static_cast<size_t>(wiring.lines); ++k) {
        BoardWiring flipped = wiring;
        flipped.addressInverted ^= 1u << k;
        if (Burn(seen, flipped) == burnt)
            free |= 1u << wiring.address[k];
    }
    return free;
}

enum class Kind { Random, Firmware, Symmetric };

TEST(InferWiring, FindsAWiringThatBurnsTheSameChipAndExactlyTheLinesItCannotSeparate)
{
    std::mt19937 random(21);
    for (Kind kind : {Kind::Random, Kind::Firmware, Kind::Symmetric})
        for (int trial = 0; trial < 8; ++trial) {
            const size_t lines = 8 + static_cast<size_t>(trial % 9);
            const size_t size = size_t{1} << lines;
            const Bytes seen = kind == Kind::Random     ? RandomImage(size, random)
                               : kind == Kind::Firmware ? FirmwareImage(size, random)
                                                        : SymmetricImage(size, random);
            const BoardWiring truth = RandomWiring(lines, random);
            const Bytes burnt = Burn(seen, truth);
            const InferredWiring found = InferWiring(seen, burnt);
            const std::string where = "kind " + std::to_string(static_cast<int>(kind)) + " trial " +
                                      std::to_string(trial);
            ASSERT_EQ(found.faults.differing, 0u) << where;
            EXPECT_EQ(Burn(seen, found.wiring), burnt) << where;
            EXPECT_TRUE(found.Decided()) << where;
            EXPECT_EQ(found.addressGroups, BurntGroups(seen, truth, false)) << where;
            EXPECT_EQ(found.dataGroups, BurntGroups(seen, truth, true)) << where;
            EXPECT_EQ(found.freeLines, BurntFreeLines(seen, truth)) << where;
            EXPECT_EQ(found.Certain(), found.addressGroups.empty() && found.dataGroups.empty() &&
                                           found.freeLines == 0)
                << where;
            if (kind == Kind::Random) {
                EXPECT_TRUE(found.Certain()) << where;
                EXPECT_TRUE(std::equal(truth.address.begin(), truth.address.end(),
                                       found.wiring.address.begin()));
                EXPECT_EQ(found.wiring.addressInverted, truth.addressInverted) << where;
                EXPECT_EQ(found.wiring.data, truth.data) << where;
                EXPECT_EQ(found.wiring.dataInverted, truth.dataInverted) << where;
            }
        }
}

// A small program in a big chip, the rest erased (0xFF) or cleared (0x00):
// the lines above the program only say where it lies, and the few thousand
// pairs along the program's own lines are not a still pin. A program across
// a boundary (0x400-0xBFF) sits on two lines whose counts match the others'.
TEST(InferWiring, FindsTheWiringOfASmallProgramInABigChip)
{
    std::mt19937 random(33);
    struct Case {
        size_t lines;
        size_t code;
        size_t at;
        uint8_t fill;
    };
    for (const Case c :
         {Case{16, 2048, 0, 0xFF}, Case{18, 2048, 0, 0x00}, Case{18, 4096, 0, 0xFF},
          Case{18, 8192, 0, 0x00}, Case{20, 2048, 0, 0xFF}, Case{20, 7644, 0, 0x00},
          Case{16, 2048, 0x400, 0xFF}, Case{18, 8192, 0x16200, 0xFF},
          Case{20, 8192, 0x5A000, 0x00}}) {
        const std::string where = std::to_string(c.lines) + " lines, " + std::to_string(c.code) +
                                  " bytes of code at " + std::to_string(c.at) + ", fill " +
                                  std::to_string(c.fill);
        Bytes seen(size_t{1} << c.lines, c.fill);
        const Bytes code = RandomImage(c.code, random);
        std::copy(code.begin(), code.end(), seen.begin() + static_cast<ptrdiff_t>(c.at));
        const BoardWiring truth = RandomWiring(c.lines, random);
        const Bytes burnt = Burn(seen, truth);
        const InferredWiring found = InferWiring(seen, burnt);
        EXPECT_EQ(found.faults.differing, 0u) << where;
        EXPECT_EQ(Burn(seen, found.wiring), burnt) << where;
        EXPECT_TRUE(found.Decided()) << where;
        if (c.lines <= 18) {
            EXPECT_EQ(found.addressGroups, BurntGroups(seen, truth, false)) << where;
        }
    }
}

// The lines above a program across 0x400-0xBFF all count alike; two of them
// cut it in two, and only where its bytes lie tells which: the counts' guess
// put the second half in the wrong place.
TEST(InferWiring, PlacesTheLinesAboveAProgramByWhereItLies)
{
    std::mt19937 random(2);
    Bytes seen(size_t{1} << 16, 0xFF);
    const Bytes code = RandomImage(2048, random);
    std::copy(code.begin(), code.end(), seen.begin() + 0x400);
    BoardWiring truth = IdentityWiring(16);
    const int rows[16] = {12, 5, 3, 7, 8, 0, 6, 4, 1, 14, 15, 9, 13, 11, 2, 10};
    std::copy(std::begin(rows), std::end(rows), truth.address.begin());
    for (const size_t k : {3u, 7u, 11u, 12u, 13u, 14u, 15u})
        truth.SetAddressInverted(k, true);
    truth.data = {0, 2, 3, 4, 1, 6, 5, 7};
    const Bytes burnt = Burn(seen, truth);
    const InferredWiring found = InferWiring(seen, burnt);
    EXPECT_EQ(found.faults.differing, 0u);
    EXPECT_EQ(Burn(seen, found.wiring), burnt);
    EXPECT_TRUE(found.Decided());
    EXPECT_EQ(found.addressGroups, BurntGroups(seen, truth, false));

    // 2 KiB across 0x62000 of a 1 MiB chip erased to 0x00: ten lines above
    // the program look alike, four moving together across the boundary and
    // six held, some high and some low. A line held high is a line held low
    // through an inverter, which leaves few enough orders to try them all.
    Bytes wide(size_t{1} << 20, 0x00);
    std::copy(code.begin(), code.end(), wide.begin() + 0x61C00);
    const BoardWiring scrambled = RandomWiring(20, random);
    const Bytes chip = Burn(wide, scrambled);
    const InferredWiring across = InferWiring(wide, chip);
    EXPECT_EQ(across.faults.differing, 0u);
    EXPECT_EQ(Burn(wide, across.wiring), chip);
    EXPECT_TRUE(across.Decided());
}

TEST(InferWiring, FindsTheTrueWiringOfLargeChips)
{
    std::mt19937 random(5);
    for (size_t lines : {20u, 24u}) {
        const Bytes seen = RandomImage(size_t{1} << lines, random);
        const BoardWiring truth = RandomWiring(lines, random);
        const InferredWiring found = InferWiring(seen, Burn(seen, truth));
        EXPECT_TRUE(found.Certain()) << lines;
        EXPECT_TRUE(
            std::equal(truth.address.begin(), truth.address.end(), found.wiring.address.begin()));
        EXPECT_EQ(found.wiring.addressInverted, truth.addressInverted);
        EXPECT_EQ(found.wiring.data, truth.data);
        EXPECT_EQ(found.wiring.dataInverted, truth.dataInverted);
    }
}

TEST(InferWiring, SaysHowClearlyEachLineWasDecided)
{
    // Lines 4 and 5 of the symmetric image differ in four bytes only.
    std::mt19937 random(3);
    const Bytes seen = SymmetricImage(4096, random);
    const BoardWiring truth = IdentityWiring(12);
    const InferredWiring found = InferWiring(seen, Burn(seen, truth));
    EXPECT_EQ(found.addressChoices[4].line, 5);
    EXPECT_EQ(found.addressChoices[4].changes, 4u);
    EXPECT_EQ(found.addressChoices[3].changes, 0u);
    EXPECT_EQ(found.addressChoices[11].changes, 0u); // the repeated top line
    EXPECT_GT(found.addressChoices[0].changes, 1000u);
    EXPECT_GT(found.dataChoices[0].changes, 1000u);
}

// The closest other choice the report names for each address pin changes,
// burnt in full, exactly the bytes it says.
TEST(InferWiring, SaysTrulyWhatTheClosestOtherChoiceChanges)
{
    std::mt19937 random(3);
    for (const Bytes& seen : {SymmetricImage(4096, random), FirmwareImage(8192, random)}) {
        const BoardWiring truth = IdentityWiring(*LinesForSize(seen.size()));
        const Bytes burnt = Burn(seen, truth);
        const InferredWiring found = InferWiring(seen, burnt);
        for (size_t k = 0; k < static_cast<size_t>(truth.lines); ++k) {
            const LineChoice& choice = found.addressChoices[k];
            BoardWiring other = truth;
            if (choice.line == truth.address[k]) {
                other.SetAddressInverted(k, choice.inverted);
            } else {
                const auto k2 = static_cast<size_t>(choice.line); // identity: pin = line
                other = Exchanged(truth, k, k2, choice.inverted);
            }
            const Bytes chip = Burn(seen, other);
            size_t changed = 0;
            for (size_t a = 0; a < chip.size(); ++a)
                changed += chip[a] != burnt[a];
            EXPECT_EQ(choice.changes, changed) << "A" << k << " " << seen.size();
        }
    }
}

// A line is decided when its closest other choice changes more than twice
// the bytes the faults flipped, or leaves more than twice as many of the
// read-back unexplained: the wiring found then needs far fewer faulty bytes.
// Exchanging lines 4 and 5 of this image changes 4 bytes: flipped bytes
// elsewhere leave it decided, flipped bytes that read as that exchange's do
// not.
TEST(InferWiring, DecidesALineOnlyBeyondTwiceTheFlippedBytes)
{
    std::mt19937 random(3);
    const Bytes seen = SymmetricImage(4096, random);
    const BoardWiring truth = IdentityWiring(12);
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
        size_t flipped;
        bool decided;
    };
    const Case cases[] = {
        {"one flipped byte", [](Bytes& chip) { chip[0x801] ^= 0x01; }, 1, true},
        {"two flipped bytes elsewhere",
         [](Bytes& chip) {
             chip[0x801] ^= 0x01;
             chip[0x841] ^= 0x01;
         },
         2, true},
        {"two bytes read as the exchange burns them",
         [&](Bytes& chip) { std::swap(chip[0x10], chip[0x20]); }, 2, false},
    };
    for (const Case& c : cases) {
        Bytes burnt = Burn(seen, truth);
        c.spoil(burnt);
        const InferredWiring found = InferWiring(seen, burnt);
        ASSERT_EQ(found.faults.flipped, c.flipped) << c.name;
        ASSERT_EQ(found.addressChoices[4].changes, 4u) << c.name;
        EXPECT_EQ(found.Decided(), c.decided) << c.name;
    }
}

// A worn chip: a hundred flipped bytes in 4 KiB (2.4 %) leave every line of
// a random image decided by thousands of bytes, so the read-back is
// explained; another image is not, however its bytes are counted.
TEST(InferWiring, ExplainsAReadBackWhoseEveryLineOutweighsTheFlippedBytes)
{
    std::mt19937 random(5);
    const Bytes seen = RandomImage(4096, random);
    const BoardWiring truth = RandomWiring(12, random);
    Bytes burnt = Burn(seen, truth);
    for (size_t f = 0; f < 100; ++f)
        burnt[f * 37] ^= 0x10;
    const InferredWiring worn = InferWiring(seen, burnt);
    ASSERT_EQ(worn.faults.flipped, 100u);
    EXPECT_TRUE(worn.ExplainsReadBack());
    EXPECT_TRUE(worn.Decided());
    EXPECT_EQ(worn.wiring.addressInverted, truth.addressInverted);
    EXPECT_TRUE(std::equal(truth.address.begin(), truth.address.end(),
                           worn.wiring.address.begin()));

    const InferredWiring other = InferWiring(seen, RandomImage(4096, random));
    EXPECT_FALSE(other.ExplainsReadBack());

    // Two data bits that differ in 150 bytes only: exchanging their lines
    // changes fewer bytes than twice the flipped ones, yet leaves many more
    // unexplained than the wiring found does. The lines are decided.
    Bytes alike = RandomImage(4096, random);
    for (size_t a = 0; a < alike.size(); ++a) {
        const uint8_t bit1 = (alike[a] >> 1) & 1;
        alike[a] = static_cast<uint8_t>((alike[a] & ~0x04) | (bit1 << 2));
    }
    for (size_t a = 0; a < 150; ++a)
        alike[a * 27] ^= 0x04;
    Bytes worn2 = Burn(alike, truth);
    for (size_t f = 0; f < 100; ++f)
        worn2[f * 37 + 5] ^= 0x80;
    const InferredWiring close = InferWiring(alike, worn2);
    ASSERT_EQ(close.faults.flipped, 100u);
    EXPECT_TRUE(close.ExplainsReadBack());
    EXPECT_EQ(close.wiring.data, truth.data);
    EXPECT_GT(close.dataChoices[1].unexplained.value_or(0), 200u);
}

struct Fault {
    const char* name;
    std::function<void(Bytes&)> spoil;
    size_t flipped;
    uint32_t stuckAddress;
    uint8_t stuckData;
    bool decided;
};

TEST(InferWiring, TellsAFaultyChipFromAnotherWiring)
{
    const auto flipBits = [](Bytes& chip) {
        chip[0x123] ^= 0x04;
        chip[0xFF0] ^= 0x81;
        chip[0x200] ^= 0x10;
    };
    const Fault faults[] = {
        {"flipped bits", flipBits, 3, 0, 0, true},
        {"stuck data pin",
         [](Bytes& chip) {
             for (uint8_t& b : chip)
                 b |= 0x08;
         },
         0, 0, 0x08, false},
        {"stuck data pin and flipped bits",
         [&](Bytes& chip) {
             flipBits(chip);
             for (uint8_t& b : chip)
                 b &= 0x7F;
         },
         3, 0, 0x80, false},
        {"stuck address pin",
         [](Bytes& chip) {
             for (size_t a = 0; a < chip.size(); ++a)
                 chip[a] = chip[a | 0x20];
         },
         0, 0x20, 0, false},
        {"stuck address pin and flipped bits",
         [&](Bytes& chip) {
             for (size_t a = 0; a < chip.size(); ++a)
                 chip[a] = chip[a | 0x20];
             flipBits(chip);
         },
         3, 0x20, 0, false},
    };
    std::mt19937 random(17);
    for (size_t lines : {12u, 15u}) {
        const Bytes seen = RandomImage(size_t{1} << lines, random);
        const BoardWiring truth = RandomWiring(lines, random);
        for (const Fault& fault : faults) {
            const std::string where = std::string(fault.name) + ", " + std::to_string(lines);
            Bytes burnt = Burn(seen, truth);
            fault.spoil(burnt);
            const InferredWiring found = InferWiring(seen, burnt);
            EXPECT_EQ(found.faults.flipped, fault.flipped) << where;
            EXPECT_EQ(found.faults.firstFlipped.size(), fault.flipped) << where;
            EXPECT_EQ(found.faults.stuckAddress, fault.stuckAddress) << where;
            EXPECT_EQ(found.faults.stuckData, fault.stuckData) << where;
            EXPECT_EQ(found.Decided(), fault.decided) << where;
            EXPECT_TRUE(std::equal(truth.address.begin(), truth.address.end(),
                                   found.wiring.address.begin()))
                << where;
            EXPECT_EQ(found.wiring.data, truth.data) << where;
            if (fault.decided) {
                EXPECT_EQ(found.wiring.addressInverted, truth.addressInverted) << where;
                EXPECT_EQ(found.wiring.dataInverted, truth.dataInverted) << where;
                EXPECT_EQ(found.faults.firstFlipped.front().address, 0x123u) << where;
            }
        }
    }
}

// Up to three stuck pins, on images that depend on every line and on one of
// repeated blocks, whose free lines are still too: the pins are named, and
// the wiring found burns the read-back once the pins the read-back does not
// vary along are held where they were read.
TEST(InferWiring, SolvesTheRestAroundStuckAddressPins)
{
    struct Case {
        const char* name;
        size_t lines;
        uint32_t stuck;
        bool blocks;
    };
    const Case cases[] = {
        {"one pin", 12, 0x040, false},         {"two pins", 12, 0x024, false},
        {"three pins", 14, 0x2102, false},     {"two pins, firmware", 15, 0x4008, false},
        {"one pin, repeated blocks", 13, 0x010, true},
        {"three pins, repeated blocks", 14, 0x0C01, true},
    };
    std::mt19937 random(23);
    for (const Case& c : cases) {
        const size_t size = size_t{1} << c.lines;
        Bytes seen = std::string(c.name).find("firmware") != std::string::npos
                         ? FirmwareImage(size, random)
                         : RandomImage(size, random);
        if (c.blocks)
            for (size_t a = size / 8; a < size; ++a)
                seen[a] = seen[a % (size / 8)];
        const BoardWiring truth = RandomWiring(c.lines, random);
        const Bytes burnt = testing::ReadStuck(Burn(seen, truth), c.stuck, c.stuck & 0x5555);
        const InferredWiring found = InferWiring(seen, burnt);

        const uint32_t still = testing::StillPins(burnt, c.lines);
        EXPECT_EQ(found.faults.flipped, 0u) << c.name;
        EXPECT_EQ(found.stillPins | found.faults.stuckAddress, still) << c.name;
        EXPECT_FALSE(found.Decided()) << c.name;
        EXPECT_TRUE(testing::BurnsReadBack(Burn(seen, found.wiring), burnt, still)) << c.name;
    }
}

// A program padded to twice its size for a socket whose top pin is held:
// the chip's half that the pin keeps from the processor holds the fill, or a
// copy. Where the read-back cannot tell a held pin from the line, it says
// so; where only a held pin explains it, the wiring holds the pin.
TEST(InferWiring, TellsAHeldTopPinWhereTheReadBackShowsIt)
{
    struct Case {
        const char* name;
        UnreachableFill fill;
        int level;
        uint8_t dataInverted;
        bool lineAlike;
        bool eitherLevel;
    };
    const Case cases[] = {
        {"erased fill, held high", 0xFF, kTiedHigh, 0x00, true, false},
        {"erased fill, held low", 0xFF, kTiedLow, 0x00, true, false},
        {"erased fill, inverted data", 0xFF, kTiedHigh, 0x21, false, false},
        {"zero fill", 0x00, kTiedLow, 0x00, false, false},
        {"copied half", std::nullopt, kTiedHigh, 0x80, false, true},
    };
    std::mt19937 random(31);
    const size_t lines = 14;
    const size_t size = size_t{1} << lines;
    Bytes seen = RandomImage(size, random);
    std::fill(seen.begin() + size / 2, seen.end(), 0xFF);
    for (const Case& c : cases) {
        BoardWiring truth = RandomWiring(lines - 1, random);
        truth.lines = static_cast<int>(lines);
        truth.address.push_back(c.level);
        truth.dataInverted = c.dataInverted;
        const ImageBuffer chip = Scramble(seen, truth, c.fill);
        const Bytes burnt(chip.Bytes().begin(), chip.Bytes().end());
        const InferredWiring found = InferWiring(seen, burnt);

        EXPECT_EQ(found.faults.differing, 0u) << c.name;
        const ImageBuffer again = Scramble(seen, found.wiring, found.fill);
        EXPECT_TRUE(std::equal(burnt.begin(), burnt.end(), again.Bytes().begin())) << c.name;
        ASSERT_EQ(found.heldPins.size(), 1u) << c.name;
        EXPECT_EQ(found.heldPins[0].pin, static_cast<int>(lines - 1)) << c.name;
        EXPECT_EQ(found.heldPins[0].line, static_cast<int>(lines - 1)) << c.name;
        EXPECT_EQ(found.heldPins[0].lineAlike, c.lineAlike) << c.name;
        EXPECT_EQ(found.heldPins[0].eitherLevel, c.eitherLevel) << c.name;
        EXPECT_EQ(found.HeldInDoubt(), c.eitherLevel) << c.name;
        EXPECT_TRUE(found.Decided()) << c.name;
        if (!c.lineAlike && !c.eitherLevel) {
            EXPECT_EQ(found.wiring.address[lines - 1], c.level) << c.name;
        }
    }
}

TEST(InferWiring, SaysHowMuchAnotherImageLeavesUnexplained)
{
    const Bytes seen = testing::PatternBytes(4096, 1);
    const Bytes other = testing::PatternBytes(4096, 2);
    EXPECT_GT(InferWiring(seen, other).faults.flipped, 4000u);

    // Another version of the program, the same in one byte out of eight at
    // the same addresses: the share reported is never below the straight
    // wiring's.
    std::mt19937 random(12);
    Bytes version = RandomImage(4096, random);
    for (size_t a = 0; a < version.size(); a += 8)
        version[a] = seen[a];
    size_t straight = 0;
    for (size_t a = 0; a < seen.size(); ++a)
        straight += seen[a] != version[a];
    const InferredWiring found = InferWiring(seen, version);
    EXPECT_FALSE(found.ExplainsReadBack());
    EXPECT_LE(found.faults.flipped, straight);
}

TEST(ProbeImage, TellsEveryLineApartAndDependsOnlyOnTheSeed)
{
    std::mt19937 random(9);
    for (int lines : {12, 16}) {
        const ImageBuffer probe = ProbeImage(lines, 7);
        const Bytes seen(probe.Bytes().begin(), probe.Bytes().end());
        const InferredWiring found =
            InferWiring(seen, Burn(seen, RandomWiring(static_cast<size_t>(lines), random)));
        EXPECT_TRUE(found.Certain()) << lines;
        EXPECT_TRUE(std::equal(seen.begin(), seen.end(), ProbeImage(lines, 7).Bytes().begin()));
        EXPECT_FALSE(std::equal(seen.begin(), seen.end(), ProbeImage(lines, 8).Bytes().begin()));
    }
    // The first bytes of seed 1 are fixed: a probe burnt today is read back
    // against the same probe made by any later version.
    const ImageBuffer probe = ProbeImage(12, 1);
    const Bytes first{0xC1, 0x5C, 0x02, 0x89, 0xEC, 0x2D, 0x0A, 0x91};
    EXPECT_TRUE(std::equal(first.begin(), first.end(), probe.Bytes().begin()));
}

} // namespace
} // namespace ravelpin
