#include "address_pass.h"

#include "remap/wiring/line_weights.h"

#include <stdexcept>

namespace ravelpin {

namespace {

// Sum of the weights of the set bits of every byte value, rows first..first+7.
std::array<int32_t, 256> ByteTable(std::span<const int> addressLine, size_t first)
{
    std::array<int32_t, 256> table{};
    for (uint32_t value = 0; value < 256; ++value)
        for (size_t bit = 0; bit < 8 && first + bit < addressLine.size(); ++bit)
            if (value & (1u << bit))
                table[value] += AddressLineWeight(addressLine[first + bit]);
    return table;
}

} // namespace

SourcePositions::SourcePositions(std::span<const int> addressLine)
{
    if (addressLine.size() > static_cast<size_t>(kMaxAddressLines))
        throw std::out_of_range("too many address rows");
    for (size_t byte = 0; byte < bytes_.size(); ++byte)
        bytes_[byte] = ByteTable(addressLine, 8 * byte);
}

} // namespace ravelpin
