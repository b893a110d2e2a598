#include "inference_images.h"
#include "remap/image/image_conversion.h"
#include "remap/infer/wiring_inference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

namespace ravelpin {
namespace {

using testing::Burn;
using testing::Bytes;
using testing::Exchanged;

// What happens to the chip between the burn and the read-back.
enum class Fault { None, Flips, StuckPins, HeldTopPin };

struct Trial {
    size_t lines = 0;
    size_t code = 0;
    size_t offset = 0;
    uint8_t erased = 0xFF;
    bool inverters = false;
    Fault fault = Fault::None;
};

std::string Describe(const Trial& trial, uint32_t seed)
{
    static const char* const kFaults[] = {"none", "flips", "stuck pins", "held top pin"};
    return "seed " + std::to_string(seed) + ", " + std::to_string(trial.lines) + " lines, " +
           std::to_string(trial.code) + " bytes of code at " + std::to_string(trial.offset) +
           ", erased " + std::to_string(trial.erased) +
           (trial.inverters ? ", inverters" : "") + ", fault " +
           kFaults[static_cast<int>(trial.fault)];
}

// Code like a program's, placed in an erased chip.
Bytes PlacedFirmware(const Trial& trial, std::mt19937& random)
{
    Bytes image(size_t{1} << trial.lines, trial.erased);
    const Bytes code = testing::FirmwareImage(trial.code, random);
    std::copy(code.begin(), code.end(), image.begin() + static_cast<ptrdiff_t>(trial.offset));
    return image;
}

// Firmware of a few hundred bytes to half the chip, anywhere in chips of
// 256 bytes to 16 MiB, read back clean, worn, with stuck pins, or through a
// held top pin. The oracle is the burn: whatever wiring is given must burn the
// read-back, but for the bytes flipped and the pins stuck; the lines named
// alike must burn the same chip when exchanged, and lines not named so must
// not. A refusal is no wrong answer, and is allowed.
TEST(InferWiringProperty, EveryWiringGivenBurnsTheReadBack)
{
    for (uint32_t seed = 0; seed < 48; ++seed) {
        std::mt19937 random(seed);
        Trial trial;
        trial.lines = seed % 16 == 0 ? 22 + seed % 3 : 8 + random() % 13;
        const size_t size = size_t{1} << trial.lines;
        trial.code = std::max<size_t>(std::min<size_t>(512, size / 2), size >> (1 + random() % 12));
        trial.fault = static_cast<Fault>(seed % 4);
        if (trial.fault == Fault::HeldTopPin) // the program in the half the pin keeps
            trial.code = std::min(trial.code, size / 4);
        const size_t room = (trial.fault == Fault::HeldTopPin ? size / 2 : size) - trial.code;
        trial.offset = random() % 2 ? 0 : (random() % (room + 1)) & ~size_t{0xFF};
        trial.erased = random() % 2 ? 0xFF : 0x00;
        trial.inverters = random() % 2;
        const std::string where = Describe(trial, seed);

        const Bytes seen = PlacedFirmware(trial, random);
        BoardWiring truth = testing::RandomWiring(trial.lines, random);
        if (!trial.inverters) {
            truth.addressInverted = 0;
            truth.dataInverted = 0;
        }
        UnreachableFill fill = 0xFF;
        if (trial.fault == Fault::HeldTopPin) {
            const auto top = static_cast<size_t>(
                std::find(truth.address.begin(), truth.address.end(),
                          static_cast<int>(trial.lines - 1)) -
                truth.address.begin());
            std::swap(truth.address[top], truth.address[trial.lines - 1]);
            truth.address[trial.lines - 1] = random() % 2 ? kTiedHigh : kTiedLow;
            fill = trial.erased;
        }
        const ImageBuffer burnt0 = Scramble(seen, truth, fill);
        Bytes burnt(burnt0.Bytes().begin(), burnt0.Bytes().end());
        std::set<size_t> flipped;
        uint32_t stuck = 0;
        if (trial.fault == Fault::Flips) {
            const size_t flips = trial.code * (1 + random() % 3) / 100;
            while (flipped.size() < flips) {
                // Worn cells hold code: flip bytes where the program lies.
                const size_t a = random() % size;
                if (burnt[a] != trial.erased && flipped.insert(a).second)
                    burnt[a] ^= static_cast<uint8_t>(1u << (random() % 8));
            }
        } else if (trial.fault == Fault::StuckPins) {
            const size_t count = 1 + random() % 3;
            while (static_cast<size_t>(std::popcount(stuck)) < count)
                stuck |= 1u << (random() % trial.lines);
            burnt = testing::ReadStuck(burnt, stuck, static_cast<uint32_t>(random()) & stuck);
        }

        const InferredWiring found = InferWiring(seen, burnt);
        if (!found.ExplainsReadBack())
            continue;
        const ImageBuffer again = Scramble(seen, found.wiring, found.fill);
        const Bytes chip(again.Bytes().begin(), again.Bytes().end());
        if (trial.fault == Fault::StuckPins) {
            EXPECT_TRUE(
                testing::BurnsReadBack(chip, burnt, testing::StillPins(burnt, trial.lines)))
                << where;
            continue;
        }
        for (size_t a = 0; a < size; ++a)
            if (chip[a] != burnt[a] && !flipped.count(a)) {
                ADD_FAILURE() << where << ": the wiring given burns " << int{chip[a]} << " at "
                              << a << ", the read-back holds " << int{burnt[a]};
                break;
            }
        if (trial.lines > 16 || found.wiring.TiedPins())
            continue;
        // Exchanging two pins' lines burns the same chip exactly when the
        // lines are named alike.
        std::vector<int> groupOf(trial.lines, -1);
        for (size_t g = 0; g < found.addressGroups.size(); ++g)
            for (int line : found.addressGroups[g])
                groupOf[static_cast<size_t>(line)] = static_cast<int>(g);
        for (size_t k = 0; k < trial.lines; ++k)
            for (size_t k2 = k + 1; k2 < trial.lines; ++k2) {
                bool alike = false;
                for (bool mirrored : {false, true})
                    alike = alike || Burn(seen, Exchanged(found.wiring, k, k2, mirrored)) == chip;
                const int g = groupOf[static_cast<size_t>(found.wiring.address[k])];
                const bool named =
                    g >= 0 && g == groupOf[static_cast<size_t>(found.wiring.address[k2])];
                EXPECT_EQ(alike, named) << where << ": pins A" << k << " and A" << k2;
            }
    }
}

} // namespace
} // namespace ravelpin
