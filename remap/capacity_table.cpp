/*
 * Derives the byte count from the pin count as a power of two: choice 2 gives 14 pins and 16384
 * bytes.
 */
#include "capacity_table.h"

namespace ravelpin {

int VaryingAddressPins(int capacityChoice)
{
    return capacityChoice >= 0 && capacityChoice <= 3 ? 12 + capacityChoice : 16;
}

int32_t CapacityTable(int capacityChoice)
{
    return int32_t{1} << VaryingAddressPins(capacityChoice);
}

} // namespace ravelpin
