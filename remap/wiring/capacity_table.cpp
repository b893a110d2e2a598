/*
 * Converts between capacity choices, address line counts, byte sizes and display names, all
 * resting on powers of two.
 */
#include "capacity_table.h"

#include "line_weights.h"

namespace ravelpin {

int VaryingAddressPins(int capacityChoice)
{
    return capacityChoice >= 0 && capacityChoice <= 3 ? 12 + capacityChoice : 16;
}

int32_t CapacityTable(int capacityChoice)
{
    return int32_t{1} << VaryingAddressPins(capacityChoice);
}

std::optional<int> LinesForSize(uint64_t size)
{
    for (int lines = kMinAddressLines; lines <= kMaxAddressLines; ++lines)
        if (size == uint64_t{1} << lines)
            return lines;
    return std::nullopt;
}

// The unit takes off 10 or 20 lines before the shift: 15 lines give 1 << 5, hence "32Ko".
std::string CapacityName(int lines)
{
    if (lines >= 20)
        return std::to_string(1 << (lines - 20)) + "Mo";
    if (lines >= 10)
        return std::to_string(1 << (lines - 10)) + "Ko";
    return std::to_string(1 << lines) + "o";
}

} // namespace ravelpin
