/*
 * Adds up the weights of a byte's set bits, and tabulates the result so that converting an image
 * costs one lookup per byte.
 */
#include "data_pass.h"

#include "remap/wiring/line_weights.h"

namespace ravelpin {

std::array<uint8_t, 8> DataWeights(std::span<const int, 8> dataPin)
{
    std::array<uint8_t, 8> V{};
    for (size_t j = 0; j < V.size(); ++j)
        V[j] = DataLineWeight(dataPin[j]);
    return V;
}

uint8_t DataPass(uint8_t b, const std::array<uint8_t, 8>& V)
{
    // Repeated weights carry: with bits 0 and 1 both weighing 4, byte 3 gives 8, not 4.
    uint8_t sum = 0;
    for (int j = 7; j >= 0; --j)
        if (b & (1u << j))
            sum = static_cast<uint8_t>(sum + V[static_cast<size_t>(j)]);
    return sum;
}

std::array<uint8_t, 256> DataPassTable(const std::array<uint8_t, 8>& V)
{
    std::array<uint8_t, 256> table{};
    for (size_t b = 0; b < table.size(); ++b)
        table[b] = DataPass(static_cast<uint8_t>(b), V);
    return table;
}

} // namespace ravelpin
