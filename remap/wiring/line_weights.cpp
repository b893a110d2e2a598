/*
 * Turns a line number into its power of two, checking the range first because a shift by a
 * negative count is undefined.
 */
#include "line_weights.h"

#include <stdexcept>

namespace ravelpin {

int32_t AddressLineWeight(int index)
{
    if (index < 0 || index >= kMaxAddressLines)
        throw std::out_of_range("address line index out of range");
    return int32_t{1} << index;
}

uint8_t DataLineWeight(int index)
{
    if (index < 0 || index >= 8)
        throw std::out_of_range("data line index out of range");
    return static_cast<uint8_t>(1u << index);
}

} // namespace ravelpin
