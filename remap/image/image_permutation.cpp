#include "image_permutation.h"

#include "address_pass.h"

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace ravelpin {

namespace {

// A run is 2^kRunBits consecutive output addresses. Its source positions lie
// in 2^kRunBits runs of their own when the wiring is a permutation; the
// addresses whose lines are the low kRunBits are visited next to it, so that
// every cache line read or written is used whole while it is cached.
constexpr uint32_t kRunBits = 6;

// Images below this size are not worth a second thread.
constexpr size_t kThreadedSize = size_t{1} << 20;

uint32_t Bit(uint32_t n)
{
    return uint32_t{1} << n;
}

// Subsets of mask, in increasing order, with P of each.
void Subsets(uint32_t mask, const SourcePositions& P, std::vector<uint32_t>& subsets,
             std::vector<int32_t>& positions)
{
    uint32_t s = 0;
    do {
        subsets.push_back(s);
        positions.push_back(P(s));
        s = (s - mask) & mask;
    } while (s != 0);
}

// The bits of a flip of output addresses within a run (as an index into it)
// and above it.
std::pair<uint32_t, uint32_t> FlipParts(std::span<const int> rows, uint32_t flip)
{
    const uint32_t low = Bit(std::min(static_cast<uint32_t>(rows.size()), kRunBits)) - 1;
    return {flip & low, flip & ~low};
}

// Calls visit(first, base, run, length) so that, over all calls, every
// address a = first + x (x < length) is visited once with P(a) = base +
// run[x]. P is a sum over set bits, so P(o | e | x) = P(o) + P(e) + P(x) for
// disjoint o, e, x. The work is split among threads by the top outer bits.
template <class Visit> void ForEachRun(std::span<const int> rows, Visit&& visit)
{
    const SourcePositions P(rows);
    const auto bits = static_cast<uint32_t>(rows.size());
    const uint32_t low = Bit(std::min(bits, kRunBits)) - 1;
    uint32_t near = 0;
    for (uint32_t k = std::min(bits, kRunBits); k < bits; ++k)
        if (static_cast<uint32_t>(rows[k]) < kRunBits)
            near |= Bit(k);
    uint32_t outer = (Bit(bits) - 1) & ~low & ~near;

    std::vector<int32_t> run(low + 1);
    for (uint32_t x = 0; x <= low; ++x)
        run[x] = P(x);
    std::vector<uint32_t> nearAddress;
    std::vector<int32_t> nearPosition;
    Subsets(near, P, nearAddress, nearPosition);

    // Each thread's share is chosen by some of the top outer bits: up to one
    // thread a core, at most 8, and one alone for small images.
    const uint32_t threads =
        Bit(bits) < kThreadedSize ? 1 : std::min(std::thread::hardware_concurrency(), 8u);
    std::vector<uint32_t> shareBits;
    for (uint32_t k = bits; k-- > 0 && Bit(static_cast<uint32_t>(shareBits.size()) + 1) <= threads;)
        if (outer & Bit(k)) {
            shareBits.push_back(k);
            outer &= ~Bit(k);
        }

    const auto share = [&](uint32_t part) {
        uint32_t top = 0;
        for (size_t n = 0; n < shareBits.size(); ++n)
            if (part & Bit(static_cast<uint32_t>(n)))
                top |= Bit(shareBits[n]);
        uint32_t o = 0;
        do {
            const uint32_t block = top | o;
            const int32_t base = P(block);
            for (size_t e = 0; e < nearAddress.size(); ++e)
                visit(block | nearAddress[e], base + nearPosition[e], run.data(), run.size());
            o = (o - outer) & outer;
        } while (o != 0);
    };
    std::vector<std::thread> helpers;
    for (uint32_t part = 1; part < Bit(static_cast<uint32_t>(shareBits.size())); ++part)
        helpers.emplace_back(share, part);
    share(0);
    for (auto& helper : helpers)
        helper.join();
}

} // namespace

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

void GatherImage(std::span<const uint8_t> image, std::span<const int> rows, const ByteMap& map,
                 std::span<uint8_t> burnt, uint32_t flip)
{
    const size_t count = size_t{1} << rows.size();
    const SourcePositions P(rows);
    if (burnt.size() != count ||
        static_cast<size_t>(P(static_cast<uint32_t>(count - 1))) >= image.size())
        throw std::out_of_range("wiring reads outside the image");
    flip &= static_cast<uint32_t>(count - 1);
    if (flip != 0 && !IsPermutation(rows))
        throw std::invalid_argument("inverters on a wiring that is not a permutation");
    // A permutation moves bits: P(a ^ f) = P(a) ^ P(f), the flip's low bits
    // taken within the run and the others on its base.
    const std::pair<uint32_t, uint32_t> parts = FlipParts(rows, flip);
    const uint32_t lowFlip = parts.first;
    const auto baseFlip = static_cast<uint32_t>(P(parts.second));
    ForEachRun(rows, [&](uint32_t first, int32_t base, const int32_t* run, size_t length) {
        uint8_t* out = burnt.data() + first;
        const uint8_t* in = image.data() + (static_cast<uint32_t>(base) ^ baseFlip);
        for (size_t x = 0; x < length; ++x)
            out[x] = map[in[run[x ^ lowFlip]]];
    });
}

void ScatterImage(std::span<const uint8_t> burnt, std::span<const int> rows, const ByteMap& map,
                  std::span<uint8_t> seen, uint32_t flip)
{
    const size_t count = size_t{1} << rows.size();
    if (!IsPermutation(rows))
        throw std::invalid_argument("the wiring is not a permutation");
    if (burnt.size() != count || seen.size() != count)
        throw std::out_of_range("image size differs from the wiring's");
    const std::pair<uint32_t, uint32_t> parts =
        FlipParts(rows, flip & static_cast<uint32_t>(count - 1));
    const uint32_t lowFlip = parts.first;
    const auto baseFlip = static_cast<uint32_t>(SourcePositions(rows)(parts.second));
    ForEachRun(rows, [&](uint32_t first, int32_t base, const int32_t* run, size_t length) {
        const uint8_t* in = burnt.data() + first;
        uint8_t* out = seen.data() + (static_cast<uint32_t>(base) ^ baseFlip);
        for (size_t x = 0; x < length; ++x)
            out[run[x ^ lowFlip]] = map[in[x]];
    });
}

} // namespace ravelpin
