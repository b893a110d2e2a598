#include "line_exchanges.h"

#include <algorithm>

namespace ravelpin {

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
    for (size_t block = 0; block < image.size(); block += 2 * high)
        for (size_t run = block; run < block + high; run += 2 * low) {
            const uint8_t* a = image.data() + run + first;
            const uint8_t* b = image.data() + run + second;
            for (size_t k = 0; k < low; ++k)
                differing += a[k] != b[k];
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
