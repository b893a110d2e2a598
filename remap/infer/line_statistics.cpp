/*
 * Splits an image into bit planes and has the counting kernels fill tables sized here, one row per
 * address line, which other code compares to find lines that behave alike.
 */
#include "line_statistics.h"

#include "bit_planes.h"
#include "plane_kernels.h"

#include <cstdlib>

namespace ravelpin {

LineDifferences Differences(std::span<const uint8_t> image, int lines)
{
    LineDifferences differences{BitCounts(static_cast<size_t>(lines)),
                                std::vector<int64_t>(static_cast<size_t>(lines))};
    CountDifferences(BitPlanes(image), lines, differences);
    return differences;
}

int64_t RowDistance(const std::array<int64_t, 8>& first, const std::array<int64_t, 8>& second)
{
    int64_t distance = 0;
    for (size_t j = 0; j < 8; ++j)
        distance += std::llabs(first[j] - second[j]);
    return distance;
}

BitCounts HighHalves(std::span<const uint8_t> image, int lines)
{
    // The extra last row holds the counts for the whole image, so a low half is that row minus the
    // line's own.
    BitCounts counts(static_cast<size_t>(lines) + 1);
    CountHalves(BitPlanes(image), lines, counts);
    return counts;
}

} // namespace ravelpin
