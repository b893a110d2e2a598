#include "run_gather.h"

#include "address_pass.h"
#include "worker_threads.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ravelpin {

namespace {

// A run is 2^kRunBits consecutive output addresses. Its source positions lie
// in 2^kRunBits runs of their own when the wiring is a permutation; the
// addresses whose lines are the low kRunBits are visited next to it.
constexpr uint32_t kRunBits = 6;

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

} // namespace

void RunGather(std::span<const uint8_t> image, std::span<const int> rows, const ByteMap& map,
               std::span<uint8_t> burnt, uint32_t flip, unsigned threads)
{
    // P is a sum over set bits, so P(o | e | x) = P(o) + P(e) + P(x) for
    // disjoint o, e, x: every address is an outer block o, a near part e and
    // x within the run.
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

    // A permutation moves bits: P(a ^ f) = P(a) ^ P(f), the flip's low bits
    // taken within the run and the others on its base.
    const uint32_t lowFlip = flip & low;
    const auto baseFlip = static_cast<uint32_t>(P(flip & ~low));

    // Each thread's share is chosen by some of the top outer bits.
    std::vector<uint32_t> shareBits;
    for (uint32_t k = bits; k-- > 0 && Bit(static_cast<uint32_t>(shareBits.size()) + 1) <= threads;)
        if (outer & Bit(k)) {
            shareBits.push_back(k);
            outer &= ~Bit(k);
        }
    RunShares(Bit(static_cast<uint32_t>(shareBits.size())), [&](uint32_t part) {
        uint32_t top = 0;
        for (size_t n = 0; n < shareBits.size(); ++n)
            if (part & Bit(static_cast<uint32_t>(n)))
                top |= Bit(shareBits[n]);
        uint32_t o = 0;
        do {
            const uint32_t block = top | o;
            const int32_t base = P(block);
            for (size_t e = 0; e < nearAddress.size(); ++e) {
                uint8_t* out = burnt.data() + (block | nearAddress[e]);
                const uint8_t* in =
                    image.data() + (static_cast<uint32_t>(base + nearPosition[e]) ^ baseFlip);
                for (size_t x = 0; x < run.size(); ++x)
                    out[x] = map[in[run[x ^ lowFlip]]];
            }
            o = (o - outer) & outer;
        } while (o != 0);
    });
}

} // namespace ravelpin
