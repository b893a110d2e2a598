/*
 * Gives the weight of an address or data line, a power of two, by looking its index up in a
 * constant table.
 */
#include "line_weights.h"

#include <array>
#include <stdexcept>

namespace ravelpin {

namespace {

constexpr std::array<int32_t, 16> kAddressWeights{1,   2,   4,    8,    16,   32,    64,    128,
                                                  256, 512, 1024, 2048, 4096, 8192, 16384, 32768};
constexpr std::array<uint8_t, 8> kDataWeights{1, 2, 4, 8, 16, 32, 64, 128};

} // namespace

int32_t AddressLineWeight(int index)
{
    // Checked before the cast to size_t, which would turn -1 into a huge index; the bound comes
    // from the table's own size.
    if (index < 0 || index >= static_cast<int>(kAddressWeights.size()))
        throw std::out_of_range("address line index out of range");
    return kAddressWeights[static_cast<size_t>(index)];
}

uint8_t DataLineWeight(int index)
{
    if (index < 0 || index >= static_cast<int>(kDataWeights.size()))
        throw std::out_of_range("data line index out of range");
    return kDataWeights[static_cast<size_t>(index)];
}

} // namespace ravelpin
