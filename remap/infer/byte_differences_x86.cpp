/*
 * Counts differing bytes 64 at a time where the processor can, and through byte_lanes elsewhere.
 * The first call of DifferingRun picks the counter and a static keeps it for later calls.
 */
#include "byte_differences.h"

#include "byte_lanes.h"

#include <immintrin.h>

namespace ravelpin {

namespace {

// 64 bytes compared at once, where the processor has AVX-512BW.
__attribute__((target("avx512f,avx512bw,popcnt"))) size_t
DifferingVectors(const uint8_t* a, const uint8_t* b, size_t n)
{
    size_t differing = 0;
    size_t k = 0;
    for (; k + 64 <= n; k += 64) {
        const __mmask64 unequal =
            _mm512_cmpneq_epi8_mask(_mm512_loadu_si512(a + k), _mm512_loadu_si512(b + k));
        // Each mask bit stands for one unequal byte, so the bit count is the byte count.
        differing += static_cast<size_t>(__builtin_popcountll(unequal));
    }
    // Fewer than 64 bytes are left: for n = 150, k stops at 128 and 22 remain.
    return differing + byte_lanes::DifferingRun(a + k, b + k, n - k);
}

using Counter = size_t (*)(const uint8_t*, const uint8_t*, size_t);

Counter ChosenCounter()
{
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("popcnt"))
        return DifferingVectors;
    return byte_lanes::DifferingRun;
}

} // namespace

size_t DifferingRun(const uint8_t* a, const uint8_t* b, size_t n)
{
    static const Counter counter = ChosenCounter();
    return counter(a, b, n);
}

} // namespace ravelpin
