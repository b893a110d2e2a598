/*
 * Checks which pins can push a read past the end of the chosen memory size, and the French
 * sentence that reports them. A table drives the first test, with wirings that start from the
 * defaults and change only the listed pins. The second test gives the sentence one pin, then two.
 */
#include "remap/wiring/wiring_checks.h"

#include <gtest/gtest.h>

namespace ravelpin {
namespace {

struct ReachCase {
    const char* name;
    int capacityChoice;
    std::vector<std::pair<int, int>> rows; // pin k, line
    // Ascending pin order, because the vectors are compared element by element.
    std::vector<int> offending;
};

TEST(PinsReadingOutside, NamesThePinsThatReadPastTheImage)
{
    const std::vector<ReachCase> cases{
        {"identity at 32 KiB", 3, {}, {}},
        {"identity at 4 KiB", 0, {}, {}},
        {"high rows are free at 4 KiB", 0, {{12, 0}, {13, 15}, {15, 15}}, {}},
        {"A0 and A1 on line 0 stays inside", 0, {{1, 0}}, {}},
        {"A3 on line 12 at 4 KiB", 0, {{3, 12}}, {3}},
        {"A3 and A14 above the range at 8 KiB", 1, {{3, 13}, {12, 14}}, {3, 12}},
        {"A15 on line 15 at 32 KiB is above", 3, {{14, 15}}, {14}},
        {"A0 and A1 both on line 11 add past 4 KiB", 0, {{0, 11}}, {0, 11}},
        {"everything is inside at 64 KiB unless repeated", 4, {{0, 15}, {15, 0}}, {}},
        {"A2 and A9 on line 15 at 64 KiB", 4, {{2, 15}, {9, 15}}, {2, 9, 15}},
    };
    for (const auto& c : cases) {
        LineWiring wiring;
        wiring.CapacityChoice = c.capacityChoice;
        for (auto [pin, line] : c.rows)
            wiring.AddressLine[static_cast<size_t>(pin)] = line;
        EXPECT_EQ(PinsReadingOutside(wiring), c.offending) << c.name;
    }
}

TEST(ReadingOutsideText, NamesOneOrSeveralPins)
{
    EXPECT_EQ(ReadingOutsideText({12}),
              "Le câblage de la broche A12 fait lire au-delà de la fin de l'image");
    EXPECT_EQ(ReadingOutsideText({0, 11}),
              "Le câblage des broches A0, A11 fait lire au-delà de la fin de l'image");
}

} // namespace
} // namespace ravelpin
