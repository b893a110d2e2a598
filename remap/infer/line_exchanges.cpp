#include "line_exchanges.h"

#include "byte_differences.h"
#include "byte_lanes.h"

#include <algorithm>

namespace ravelpin {

namespace {

using byte_lanes::LaneCount;
using byte_lanes::NonzeroLanes;
using byte_lanes::Word;

} // namespace

size_t DifferingBytes(std::span<const uint8_t> first, std::span<const uint8_t> second)
{
    return DifferingRun(first.data(), second.data(), first.size());
}

size_t AddressExchangeChanges(std::span<const uint8_t> image, int i, int j, bool mirrored)
{
    const size_t low = size_t{1} << std::min(i, j);
    const size_t high = size_t{1} << std::max(i, j);
    // An exchange moves the bytes whose two line bits differ onto each other;
    // a mirrored one, those whose bits are equal. Each run of `low` bytes
    // meets its partner run as a whole.
    const size_t first = mirrored ? 0 : high;
    const size_t second = mirrored ? low + high : low;
    size_t differing = 0;
    if (low >= 8) {
        const auto runs = [&](auto count) {
            for (size_t block = 0; block < image.size(); block += 2 * high)
                for (size_t run = block; run < block + high; run += 2 * low)
                    differing +=
                        count(image.data() + run + first, image.data() + run + second, low);
        };
        // Runs shorter than a vector are counted inline: a call for each,
        // through the processor's choice, would cost more than the run.
        if (low >= 64)
            runs(DifferingRun);
        else
            runs([](const uint8_t* a, const uint8_t* b, size_t n) {
                return byte_lanes::DifferingRun(a, b, n);
            });
        return 2 * differing;
    }
    // Runs shorter than a word: each word of the image compared whole with
    // the word its partners start, keeping the lanes that start a run.
    uint64_t lanes = 0;
    for (size_t m = 0; m < 8; ++m)
        if ((m & low) == 0 && (high >= 8 || (m & high) == first))
            lanes |= uint64_t{1} << (8 * m);
    // Partners lie at a fixed distance, below when the exchange is straight.
    const auto distance = static_cast<ptrdiff_t>(second) - static_cast<ptrdiff_t>(first);
    const auto size = static_cast<ptrdiff_t>(image.size());
    const size_t wordHigh = high >= 8 ? high : 0;
    const size_t wordFirst = high >= 8 ? first : 0;
    for (ptrdiff_t word = 0; word < size; word += 8) {
        if ((static_cast<size_t>(word) & wordHigh) != wordFirst)
            continue;
        const ptrdiff_t partner = word + distance;
        if (partner >= 0 && partner + 8 <= size) {
            differing += LaneCount(
                NonzeroLanes(Word(image.data() + word) ^ Word(image.data() + partner)) & lanes);
            continue;
        }
        // A word at either end: its lanes that start a run, one by one.
        for (ptrdiff_t m = 0; m < 8; ++m)
            if (lanes & (uint64_t{1} << (8 * m)))
                differing += image[static_cast<size_t>(word + m)] !=
                             image[static_cast<size_t>(partner + m)];
    }
    return 2 * differing;
}

size_t DataExchangeChanges(const std::array<size_t, 256>& values, int i, int j, bool mirrored)
{
    size_t changes = 0;
    for (size_t value = 0; value < values.size(); ++value) {
        const bool differ = ((value >> i) ^ (value >> j)) & 1;
        if (differ != mirrored)
            changes += values[value];
    }
    return changes;
}

std::vector<std::vector<int>> InterchangeableGroups(int count,
                                                    const std::function<bool(int, int)>& may,
                                                    const std::function<bool(int, int)>& same)
{
    std::vector<std::vector<int>> groups;
    for (int line = 0; line < count; ++line) {
        const auto joined = std::find_if(groups.begin(), groups.end(), [&](const auto& group) {
            return may(group.front(), line) && same(group.front(), line);
        });
        if (joined != groups.end())
            joined->push_back(line);
        else
            groups.push_back({line});
    }
    std::erase_if(groups, [](const auto& group) { return group.size() < 2; });
    return groups;
}

} // namespace ravelpin
