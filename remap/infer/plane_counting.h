#pragma once

// The counts on bit planes, inlined into each file that builds them, so that
// the population count they use is the instruction that file was built for.
#include "bit_planes.h"
#include "line_statistics.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace ravelpin::plane_counting {

// Within a word, the positions whose address has line i clear.
inline constexpr std::array<uint64_t, 6> kLowPositions{
    0x5555555555555555ull, 0x3333333333333333ull, 0x0F0F0F0F0F0F0F0Full,
    0x00FF00FF00FF00FFull, 0x0000FFFF0000FFFFull, 0x00000000FFFFFFFFull};

// 32 KiB of each plane, 256 KiB in all.
inline constexpr size_t kBlockWords = 4096;

// Lines above this many are not counted.
inline constexpr size_t kMostLines = 32;

// The pairs across line i: word w's positions with line i clear meet those
// of word w + near, shifted down by shift, where mask is set.
struct LinePairs {
    explicit LinePairs(int i)
        : near(i < 6 ? 0 : size_t{1} << (i - 6)), shift(i < 6 ? 1 << i : 0),
          mask(i < 6 ? kLowPositions[static_cast<size_t>(i)] : ~uint64_t{0})
    {
    }

    size_t near;
    int shift;
    uint64_t mask;
};

// Adds the pairs across line i within the words first to end - 1 of the
// planes: the differing bits of a pair are the XOR of its two positions in
// each plane. Counted in locals that no store to memory can touch.
[[gnu::always_inline]] inline void CountLine(const BitPlanes& planes, int i, size_t first,
                                             size_t end, LineDifferences& differences)
{
    std::array<int64_t, 8> bits{};
    int64_t pairs = 0;
    const auto [near, shift, mask] = LinePairs(i);
    for (size_t w = first; w < end; ++w) {
        if (w & near)
            continue;
        // Erased stretches, where pairs are equal, cost no count.
        const uint64_t* low = planes.At(w);
        const uint64_t* high = planes.At(w + near);
        std::array<uint64_t, 8> differing{};
        uint64_t any = 0;
        for (size_t j = 0; j < 8; ++j) {
            differing[j] = (low[j] ^ (high[j] >> shift)) & mask;
            any |= differing[j];
        }
        if (any == 0)
            continue;
        for (size_t j = 0; j < 8; ++j)
            bits[j] += __builtin_popcountll(differing[j]);
        pairs += __builtin_popcountll(any);
    }
    for (size_t j = 0; j < bits.size(); ++j)
        differences.bits[static_cast<size_t>(i)][j] += bits[j];
    differences.pairs[static_cast<size_t>(i)] += pairs;
}

// CountLine as a counter of lines, inlined wherever it is used.
struct WordLines {
    [[gnu::always_inline]] void operator()(const BitPlanes& planes, int i, size_t first, size_t end,
                                           LineDifferences& differences) const
    {
        CountLine(planes, i, first, end, differences);
    }
};

// Pairs across each line, 64 addresses at a time on the bit planes, each
// line's pairs in a range of words counted by countLine (WordLines, or a
// counter built for other instructions). The lines whose pairs lie within a
// block that stays in the cache are all counted while it is there; each
// higher line is a pass of its own.
template <class LineCounter>
[[gnu::always_inline]] inline void CountDifferences(const BitPlanes& planes, int lines,
                                                    LineDifferences& differences,
                                                    LineCounter countLine)
{
    const size_t words = planes.Words();
    const size_t block = std::min(words, kBlockWords);
    int inBlock = 6;
    while ((size_t{2} << (inBlock - 6)) <= block)
        ++inBlock;
    inBlock = std::min(inBlock, lines);
    for (size_t first = 0; first < words; first += block)
        for (int i = 0; i < inBlock; ++i)
            countLine(planes, i, first, first + block, differences);
    for (int i = inBlock; i < lines; ++i)
        countLine(planes, i, 0, words, differences);
}

// The high halves on the bit planes: the ones of each plane's word where
// line i is high, for the lines within a word; whole words' ones for the
// lines above.
[[gnu::always_inline]] inline void CountHalves(const BitPlanes& planes, int lines,
                                               BitCounts& counts)
{
    // Counted in locals that no store to memory can touch: line i's high
    // half in sums[i], all bytes in sums[kMostLines].
    std::array<std::array<int64_t, 8>, kMostLines + 1> sums{};
    const int inWord = std::min(lines, 6);
    for (size_t w = 0; w < planes.Words(); ++w) {
        const uint64_t* word = planes.At(w);
        std::array<int64_t, 8> ones{};
        for (size_t j = 0; j < 8; ++j) {
            ones[j] = __builtin_popcountll(word[j]);
            sums[kMostLines][j] += ones[j];
            for (int i = 0; i < inWord; ++i)
                sums[static_cast<size_t>(i)][j] +=
                    __builtin_popcountll(word[j] & ~kLowPositions[static_cast<size_t>(i)]);
        }
        for (auto above = static_cast<uint32_t>(w); above != 0; above &= above - 1) {
            auto& high = sums[static_cast<size_t>(6 + std::countr_zero(above))];
            for (size_t j = 0; j < 8; ++j)
                high[j] += ones[j];
        }
    }
    for (size_t i = 0; i < static_cast<size_t>(lines); ++i)
        counts[i] = sums[i];
    counts[static_cast<size_t>(lines)] = sums[kMostLines];
}

} // namespace ravelpin::plane_counting
