/*
 * Builds bit planes from bytes in portable C++ and hands both counts to the shared templates.
 */
#include "plane_kernels.h"

#include "plane_counting.h"

namespace ravelpin {

void PlaneWords(std::span<const uint8_t> bytes, uint64_t* words)
{
    for (size_t a = 0; a < bytes.size(); a += 64) {
        uint64_t* word = words + a / 8;
        for (size_t j = 0; j < 8; ++j)
            word[j] = 0;
        // Byte k supplies bit k of all eight words: 0x05 at k = 3 sets bit 3 in words 0 and 2.
        for (size_t k = 0; k < 64; ++k)
            for (size_t j = 0; j < 8; ++j)
                word[j] |= uint64_t{(bytes[a + k] >> j) & 1u} << k;
    }
}

void CountDifferences(const BitPlanes& planes, int lines, LineDifferences& differences)
{
    plane_counting::CountDifferences(planes, lines, differences, plane_counting::WordLines());
}

void CountHalves(const BitPlanes& planes, int lines, BitCounts& counts)
{
    plane_counting::CountHalves(planes, lines, counts);
}

} // namespace ravelpin
