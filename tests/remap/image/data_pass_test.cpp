/*
 * Checks how crossed data lines change a byte. DataWeights turns the pin list into weights,
 * DataPass adds the weights of the set bits modulo 256, and DataPassTable holds the same result
 * for all 256 inputs. Each case runs through both, so the table cannot drift from the function.
 */
#include "remap/image/data_pass.h"
#include "remap/wiring/line_wiring.h"

#include <gtest/gtest.h>

#include <vector>

namespace ravelpin {
namespace {

struct DataCase {
    const char* name;
    // pins[k] is the pin that bit k goes to, so that bit weighs 1 << pins[k].
    std::array<int, 8> pins;
    std::vector<std::pair<uint8_t, uint8_t>> bytes; // in, out
};

TEST(DataPass, ScattersBitsAndAddsRepeatedWeightsModulo256)
{
    // Two lines on one pin add up: with D0 and D1 on pin 0, 0x03 gives 1 + 1 = 2. On pin 7 the sum
    // 128 + 128 = 256 wraps to 0.
    const std::vector<DataCase> cases{
        {"identity", {0, 1, 2, 3, 4, 5, 6, 7}, {{0x00, 0x00}, {0x5A, 0x5A}, {0xFF, 0xFF}}},
        {"D0 and D7 swapped",
         {7, 1, 2, 3, 4, 5, 6, 0},
         {{0x01, 0x80}, {0x80, 0x01}, {0x81, 0x81}, {0x3C, 0x3C}}},
        {"D0 and D1 both on pin 0",
         {0, 0, 2, 3, 4, 5, 6, 7},
         {{0x01, 0x01}, {0x02, 0x01}, {0x03, 0x02}}},
        {"all on pin 7", {7, 7, 7, 7, 7, 7, 7, 7}, {{0x01, 0x80}, {0x03, 0x00}, {0xFF, 0x00}}},
        {"reversed", {7, 6, 5, 4, 3, 2, 1, 0}, {{0x01, 0x80}, {0x0F, 0xF0}, {0xA0, 0x05}}},
    };
    for (const auto& c : cases) {
        const auto V = DataWeights(c.pins);
        const auto table = DataPassTable(V);
        for (auto [in, out] : c.bytes) {
            EXPECT_EQ(DataPass(in, V), out) << c.name << ", in 0x" << std::hex << int{in};
            EXPECT_EQ(table[in], out) << c.name << ", table, in 0x" << std::hex << int{in};
        }
    }
}

TEST(DataPass, IdentityTableIsTheIdentity)
{
    const auto table = DataPassTable(DataWeights(LineWiring{}.DataPin));
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(table[static_cast<size_t>(b)], b);
}

} // namespace
} // namespace ravelpin
