#include "vector_kernel.h"

#include <algorithm>
#include <immintrin.h>

namespace ravelpin {

namespace {

#define RAVELPIN_VECTOR_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi,gfni,prfchw")))

// At most 2^kChunkStages vectors are held in registers at once.
constexpr int kChunkStages = 4;

// Tiles are fetched about this many vectors ahead of their turn.
constexpr uint32_t kAhead = 64;

struct Tile {
    const uint8_t* source;
    uint8_t* out;
    // Whether output vectors bypass the cache (the output is aligned).
    bool stream;
};

RAVELPIN_VECTOR_TARGET __m512i Load(const uint8_t* bytes)
{
    return _mm512_loadu_si512(bytes);
}

RAVELPIN_VECTOR_TARGET void Store(uint8_t* bytes, __m512i vector)
{
    _mm512_storeu_si512(bytes, vector);
}

RAVELPIN_VECTOR_TARGET __m512i Mapped(const TilePlan& plan, __m512i vector)
{
    const __m512i matrix = _mm512_set1_epi64(static_cast<long long>(plan.matrix));
    const __m512i constant = _mm512_set1_epi8(static_cast<char>(plan.constant));
    return _mm512_xor_si512(_mm512_gf2p8affine_epi64_epi8(vector, matrix, 0), constant);
}

// An output vector, mapped. Streamed to memory where the output allows it:
// every output line is written whole and only once, and through the cache
// each would first be read from memory, three transfers a line where two
// do, on a pass that waits on memory.
RAVELPIN_VECTOR_TARGET void Output(const TilePlan& plan, const Tile& tile, uint32_t at,
                                   __m512i vector)
{
    const __m512i mapped = Mapped(plan, vector);
    if (tile.stream)
        _mm512_stream_si512(reinterpret_cast<__m512i*>(tile.out + at), mapped);
    else
        Store(tile.out + at, mapped);
}

// Stages first to first + Count - 1 on the group of vectors whose index is
// group plus any of those stages' bits: read from the source or `held`,
// dealt in registers, written to `held` or, mapped, to the output.
template <int Count>
RAVELPIN_VECTOR_TARGET void Chunk(const TilePlan& plan, const Tile& tile, uint8_t* held, int first,
                                  uint32_t group)
{
    constexpr uint32_t kVectors = uint32_t{1} << Count;
    // Unrolled whole, so that the vectors stay in registers.
    __m512i v[kVectors];
#pragma GCC unroll 16
    for (uint32_t i = 0; i < kVectors; ++i) {
        const uint32_t w = group | (i << first);
        v[i] = Load(first == 0 ? tile.source + plan.sourceVector[w] : held + w * 64);
    }
#pragma GCC unroll 4
    for (int r = 0; r < Count; ++r) {
        const uint8_t* index = plan.index.data() + static_cast<size_t>(first + r) * 128;
        const __m512i low = Load(index);
        const __m512i high = Load(index + 64);
#pragma GCC unroll 16
        for (uint32_t i = 0; i < kVectors; ++i) {
            if (i & (1u << r))
                continue;
            const __m512i a = v[i];
            const __m512i b = v[i | (1u << r)];
            v[i] = _mm512_permutex2var_epi8(a, low, b);
            v[i | (1u << r)] = _mm512_permutex2var_epi8(a, high, b);
        }
    }
    const bool last = first + Count == plan.stages;
#pragma GCC unroll 16
    for (uint32_t i = 0; i < kVectors; ++i) {
        const uint32_t w = group | (i << first);
        if (last)
            Output(plan, tile, plan.outputVector[w], v[i]);
        else
            Store(held + w * 64, v[i]);
    }
}

// Stages first to first + count - 1, group by group.
RAVELPIN_VECTOR_TARGET void Chunks(const TilePlan& plan, const Tile& tile, uint8_t* held, int first,
                                   int count)
{
    const auto vectors = static_cast<uint32_t>(plan.sourceVector.size());
    const uint32_t chunk = ((uint32_t{1} << count) - 1) << first;
    for (uint32_t group = 0; group < vectors; group = ((group | chunk) + 1) & ~chunk) {
        switch (count) {
        case 1:
            Chunk<1>(plan, tile, held, first, group);
            break;
        case 2:
            Chunk<2>(plan, tile, held, first, group);
            break;
        case 3:
            Chunk<3>(plan, tile, held, first, group);
            break;
        default:
            Chunk<kChunkStages>(plan, tile, held, first, group);
            break;
        }
    }
}

RAVELPIN_VECTOR_TARGET void GatherTiles(const TilePlan& plan, const uint8_t* image, uint8_t* burnt,
                                        uint32_t first, uint32_t end)
{
    // Stages are dealt in chunks of nearly equal size, at most kChunkStages.
    const int chunks = (plan.stages + kChunkStages - 1) / kChunkStages;
    alignas(64) uint8_t held[64 * 64];
    // Output vectors start at multiples of 64 from burnt.
    const bool stream = reinterpret_cast<uintptr_t>(burnt) % 64 == 0;
    const auto at = [&](uint32_t t) {
        const uint32_t o = plan.tileOutput[0][t & 0xFFu] | plan.tileOutput[1][(t >> 8) & 0xFFu] |
                           plan.tileOutput[2][t >> 16];
        return Tile{image + (static_cast<uint32_t>(plan.positions(o)) ^ plan.flip), burnt + o,
                    stream};
    };
    const uint32_t ahead = std::max(kAhead >> plan.stages, 1u);
    for (uint32_t t = first; t < end; ++t) {
        const Tile tile = at(t);
        if (t + ahead < end) {
            const Tile next = at(t + ahead);
            for (uint32_t w : plan.sourceVector)
                __builtin_prefetch(next.source + w, 0);
            if (!stream)
                for (uint32_t w : plan.outputVector)
                    __builtin_prefetch(next.out + w, 1);
        }
        if (plan.stages == 0) {
            const __m512i vector = Load(tile.source);
            Output(plan, tile, 0, _mm512_permutex2var_epi8(vector, Load(plan.index.data()), vector));
            continue;
        }
        for (int c = 0, done = 0; c < chunks; ++c) {
            const int count = (plan.stages - done) / (chunks - c);
            Chunks(plan, tile, held, done, count);
            done += count;
        }
    }
    // Streamed vectors are seen by other threads once this one has fenced them.
    _mm_sfence();
}

} // namespace

TileKernel VectorKernel()
{
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi") &&
        __builtin_cpu_supports("gfni"))
        return GatherTiles;
    return nullptr;
}

} // namespace ravelpin
