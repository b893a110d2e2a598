#include "image_permutation.h"

#include "address_pass.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace ravelpin {

namespace {

// Address bits that vary inside one block: the low kBlockBits bits of the
// output address, and the bits whose lines are the low kBlockBits bits of
// the source position. A block then touches 2^kBlockBits runs of
// 2^kBlockBits bytes on each side.
constexpr uint32_t kBlockBits = 6;

// Calls visit(a, P(a)) for every address a below 2^rows.size().
template <class Visit>
void ForEachAddress(std::span<const int> rows, Visit&& visit)
{
    const SourcePositions P(rows);
    const auto bits = static_cast<uint32_t>(rows.size());
    const uint32_t all = (uint32_t{1} << bits) - 1;
    uint32_t inner = (uint32_t{1} << std::min(bits, kBlockBits)) - 1;
    for (uint32_t k = 0; k < bits; ++k)
        if (static_cast<uint32_t>(rows[k]) < kBlockBits)
            inner |= uint32_t{1} << k;
    const uint32_t outer = all & ~inner;

    // P is a sum over set bits, so P(o | i) = P(o) + P(i) for disjoint o, i.
    std::vector<uint32_t> innerAddress;
    std::vector<int32_t> innerPosition;
    uint32_t i = 0;
    do {
        innerAddress.push_back(i);
        innerPosition.push_back(P(i));
        i = (i - inner) & inner; // next subset of inner, in increasing order
    } while (i != 0);

    uint32_t o = 0;
    do {
        const int32_t base = P(o);
        for (size_t n = 0; n < innerAddress.size(); ++n)
            visit(o + innerAddress[n], base + innerPosition[n]);
        o = (o - outer) & outer;
    } while (o != 0);
}

bool IsPermutation(std::span<const int> rows)
{
    std::vector<bool> seen(rows.size());
    for (int line : rows) {
        if (line < 0 || static_cast<size_t>(line) >= rows.size() || seen[static_cast<size_t>(line)])
            return false;
        seen[static_cast<size_t>(line)] = true;
    }
    return true;
}

} // namespace

void GatherImage(std::span<const uint8_t> image, std::span<const int> rows,
                 std::span<uint8_t> burnt)
{
    const size_t count = size_t{1} << rows.size();
    const SourcePositions P(rows);
    if (burnt.size() != count || static_cast<size_t>(P(static_cast<uint32_t>(count - 1))) >= image.size())
        throw std::out_of_range("wiring reads outside the image");
    ForEachAddress(rows, [&](uint32_t a, int32_t position) {
        burnt[a] = image[static_cast<size_t>(position)];
    });
}

void ScatterImage(std::span<const uint8_t> burnt, std::span<const int> rows,
                  std::span<uint8_t> seen)
{
    const size_t count = size_t{1} << rows.size();
    if (!IsPermutation(rows))
        throw std::invalid_argument("the wiring is not a permutation");
    if (burnt.size() != count || seen.size() != count)
        throw std::out_of_range("image size differs from the wiring's");
    ForEachAddress(rows, [&](uint32_t a, int32_t position) {
        seen[static_cast<size_t>(position)] = burnt[a];
    });
}

} // namespace ravelpin
