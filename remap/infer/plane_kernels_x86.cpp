#include "plane_kernels.h"

#include "plane_counting.h"

#include <emmintrin.h>

namespace ravelpin {

namespace {

// The counts built again for processors with a population count
// instruction, which nearly all have; the rest count in a few steps.
__attribute__((target("popcnt"))) void CountDifferencesWithPopcnt(const BitPlanes& planes,
                                                                   int lines,
                                                                   LineDifferences& differences)
{
    plane_counting::CountDifferences(planes, lines, differences);
}

__attribute__((target("popcnt"))) void CountHalvesWithPopcnt(const BitPlanes& planes, int lines,
                                                              BitCounts& counts)
{
    plane_counting::CountHalves(planes, lines, counts);
}

bool HasPopcnt()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("popcnt");
}

} // namespace

void PlaneWords(std::span<const uint8_t> bytes, uint64_t* words)
{
    // Sixteen bytes at a time: the top bit of each byte, then of each byte
    // doubled, and so on down to bit 0.
    for (size_t a = 0; a < bytes.size(); a += 64) {
        uint64_t* word = words + a / 8;
        for (size_t j = 0; j < 8; ++j)
            word[j] = 0;
        for (size_t part = 0; part < 64; part += 16) {
            __m128i sixteen =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + a + part));
            for (size_t j = 8; j-- > 0;) {
                word[j] |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(sixteen))} << part;
                sixteen = _mm_add_epi8(sixteen, sixteen);
            }
        }
    }
}

void CountDifferences(const BitPlanes& planes, int lines, LineDifferences& differences)
{
    if (HasPopcnt())
        CountDifferencesWithPopcnt(planes, lines, differences);
    else
        plane_counting::CountDifferences(planes, lines, differences);
}

void CountHalves(const BitPlanes& planes, int lines, BitCounts& counts)
{
    if (HasPopcnt())
        CountHalvesWithPopcnt(planes, lines, counts);
    else
        plane_counting::CountHalves(planes, lines, counts);
}

} // namespace ravelpin
