#include "plane_kernels.h"

#include "plane_counting.h"

#include <algorithm>
#include <array>
#include <bit>
#include <immintrin.h>

namespace ravelpin {

namespace {

// The counts built again for processors with a population count
// instruction, which nearly all have; the rest count in a few steps.
__attribute__((target("popcnt"))) void
CountDifferencesWithPopcnt(const BitPlanes& planes, int lines, LineDifferences& differences)
{
    plane_counting::CountDifferences(planes, lines, differences, plane_counting::WordLines());
}

__attribute__((target("popcnt"))) void CountHalvesWithPopcnt(const BitPlanes& planes, int lines,
                                                             BitCounts& counts)
{
    plane_counting::CountHalves(planes, lines, counts);
}

// The bits set in any of the eight lanes. (The masked forms of the
// intrinsics: the others start from an undefined vector GCC 12 warns of.)
__attribute__((target("avx512f"))) uint64_t AnyLane(__m512i lanes)
{
    const __m256i half = _mm256_or_si256(_mm512_maskz_extracti64x4_epi64(0xF, lanes, 0),
                                         _mm512_maskz_extracti64x4_epi64(0xF, lanes, 1));
    const __m128i quarter =
        _mm_or_si128(_mm256_castsi256_si128(half), _mm256_extracti128_si256(half, 1));
    return static_cast<uint64_t>(
        _mm_cvtsi128_si64(_mm_or_si128(quarter, _mm_unpackhi_epi64(quarter, quarter))));
}

// A line's pairs with the eight planes' words in one vector, where the
// processor counts the ones of each 64-bit lane (AVX-512 VPOPCNTDQ).
__attribute__((target("avx512f,avx512vpopcntdq,popcnt"))) void
CountLineVectors(const BitPlanes& planes, int i, size_t first, size_t end,
                 LineDifferences& differences)
{
    const plane_counting::LinePairs line(i);
    const __m512i mask = _mm512_set1_epi64(static_cast<long long>(line.mask));
    const __m128i shift = _mm_cvtsi32_si128(line.shift);
    __m512i bits = _mm512_setzero_si512();
    int64_t pairs = 0;
    for (size_t w = first; w < end; ++w) {
        if (w & line.near)
            continue;
        const __m512i low = _mm512_loadu_si512(planes.At(w));
        const __m512i high =
            _mm512_maskz_srl_epi64(0xFF, _mm512_loadu_si512(planes.At(w + line.near)), shift);
        const __m512i differing = _mm512_and_si512(_mm512_xor_si512(low, high), mask);
        // Erased stretches, where pairs are equal, cost no count.
        if (_mm512_test_epi64_mask(differing, differing) == 0)
            continue;
        bits = _mm512_add_epi64(bits, _mm512_popcnt_epi64(differing));
        pairs += __builtin_popcountll(AnyLane(differing));
    }
    alignas(64) std::array<int64_t, 8> lanes{};
    _mm512_store_si512(lanes.data(), bits);
    for (size_t j = 0; j < lanes.size(); ++j)
        differences.bits[static_cast<size_t>(i)][j] += lanes[j];
    differences.pairs[static_cast<size_t>(i)] += pairs;
}

// CountHalves with the eight planes' words in one vector.
__attribute__((target("avx512f,avx512vpopcntdq"))) void
CountHalvesVectors(const BitPlanes& planes, int lines, BitCounts& counts)
{
    using plane_counting::kMostLines;
    __m512i sums[kMostLines + 1];
    for (__m512i& sum : sums)
        sum = _mm512_setzero_si512();
    const int inWord = std::min(lines, 6);
    __m512i high[6];
    for (size_t i = 0; i < 6; ++i)
        high[i] = _mm512_set1_epi64(static_cast<long long>(~plane_counting::kLowPositions[i]));
    for (size_t w = 0; w < planes.Words(); ++w) {
        const __m512i word = _mm512_loadu_si512(planes.At(w));
        const __m512i ones = _mm512_popcnt_epi64(word);
        sums[kMostLines] = _mm512_add_epi64(sums[kMostLines], ones);
        for (size_t i = 0; i < static_cast<size_t>(inWord); ++i)
            sums[i] =
                _mm512_add_epi64(sums[i], _mm512_popcnt_epi64(_mm512_and_si512(word, high[i])));
        for (auto above = static_cast<uint32_t>(w); above != 0; above &= above - 1) {
            __m512i& sum = sums[6 + static_cast<size_t>(std::countr_zero(above))];
            sum = _mm512_add_epi64(sum, ones);
        }
    }
    for (size_t i = 0; i < static_cast<size_t>(lines); ++i)
        _mm512_storeu_si512(counts[i].data(), sums[i]);
    _mm512_storeu_si512(counts[static_cast<size_t>(lines)].data(), sums[kMostLines]);
}

struct VectorLines {
    void operator()(const BitPlanes& planes, int i, size_t first, size_t end,
                    LineDifferences& differences) const
    {
        CountLineVectors(planes, i, first, end, differences);
    }
};

bool HasPopcnt()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("popcnt");
}

bool HasVectorPopcnt()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq");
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
    if (HasVectorPopcnt())
        plane_counting::CountDifferences(planes, lines, differences, VectorLines());
    else if (HasPopcnt())
        CountDifferencesWithPopcnt(planes, lines, differences);
    else
        plane_counting::CountDifferences(planes, lines, differences, plane_counting::WordLines());
}

void CountHalves(const BitPlanes& planes, int lines, BitCounts& counts)
{
    if (HasVectorPopcnt())
        CountHalvesVectors(planes, lines, counts);
    else if (HasPopcnt())
        CountHalvesWithPopcnt(planes, lines, counts);
    else
        plane_counting::CountHalves(planes, lines, counts);
}

} // namespace ravelpin
