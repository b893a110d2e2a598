/*
 * Counts differing bytes through byte_lanes alone, without choosing by processor.
 */
#include "byte_differences.h"

#include "byte_lanes.h"

namespace ravelpin {

size_t DifferingRun(const uint8_t* a, const uint8_t* b, size_t n)
{
    return byte_lanes::DifferingRun(a, b, n);
}

} // namespace ravelpin
