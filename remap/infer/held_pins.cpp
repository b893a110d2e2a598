#include "held_pins.h"

#include "image_parts.h"

#include <algorithm>

namespace ravelpin {

namespace {

// The pairings of a pin and a line whose counts come nearest are each
// solved in full.
constexpr size_t kPairingsSolved = 2;

// Whether every byte of the image where the line of this step has the level
// is `value`.
bool HalfIs(std::span<const uint8_t> image, size_t step, size_t level, uint8_t value)
{
    for (size_t block = level * step; block < image.size(); block += 2 * step)
        for (size_t a = block; a < block + step; ++a)
            if (image[a] != value)
                return false;
    return true;
}

// A pin along which the read-back keeps its content in one half: the other
// half all one byte (fill), or a copy of it (no fill).
struct KeptHalf {
    int pin = 0;
    size_t level = 0;
    UnreachableFill fill;
};

// Where the bytes that are not `value` lie: the address bits set in any of
// them, and those set in all. A line's high half is all `value` when its bit
// is in none; its low half, when its bit is in all. One pass for every line,
// cut short once every bit is in some and none in all, as in most images.
struct Spread {
    uint32_t any = 0;
    uint32_t all = ~uint32_t{0};
};

Spread SpreadOf(std::span<const uint8_t> image, uint8_t value)
{
    Spread spread;
    const auto every = static_cast<uint32_t>(image.size() - 1);
    for (size_t a = 0; a < image.size(); ++a)
        if (image[a] != value) {
            spread.any |= static_cast<uint32_t>(a);
            spread.all &= static_cast<uint32_t>(a);
            if (spread.any == every && spread.all == 0)
                break;
        }
    return spread;
}

struct Pairing {
    KeptHalf kept;
    int line = 0;
    int64_t distance = 0;
};

std::vector<KeptHalf> KeptHalves(std::span<const uint8_t> burnt,
                                 const LineDifferences& burntDifferences)
{
    std::vector<KeptHalf> kept;
    for (size_t k = 0; k < burntDifferences.pairs.size(); ++k) {
        const auto pin = static_cast<int>(k);
        if (burntDifferences.pairs[k] == 0) {
            kept.push_back({pin, 0, std::nullopt});
            continue;
        }
        const size_t step = size_t{1} << k;
        for (size_t level : {size_t{0}, size_t{1}}) {
            const uint8_t value = burnt[(1 - level) * step];
            if (HalfIs(burnt, step, 1 - level, value)) {
                kept.push_back({pin, level, value});
                break;
            }
        }
    }
    return kept;
}

} // namespace

uint32_t PaddedLines(std::span<const uint8_t> seen, int lines)
{
    // The last byte lies in every line's high half.
    return ~SpreadOf(seen, seen.back()).any & ((uint32_t{1} << lines) - 1);
}

std::vector<HeldPin> HeldAlternatives(const BoardWiring& wiring, uint32_t padded,
                                      std::span<const uint8_t> chip, uint8_t fill)
{
    std::vector<HeldPin> held;
    if (!padded)
        return held;
    const Spread spread = SpreadOf(chip, fill);
    for (int k = 0; k < wiring.lines; ++k) {
        const int line = wiring.address[static_cast<size_t>(k)];
        if (line < 0 || !(padded & (uint32_t{1} << line)))
            continue;
        // Where the line is low, the pin is at the level its inverter gives;
        // the other half must hold only the fill.
        const uint32_t bit = uint32_t{1} << k;
        const bool invertedPin = wiring.AddressInverted(static_cast<size_t>(k));
        if (invertedPin ? (spread.all & bit) != 0 : (spread.any & bit) == 0)
            held.push_back({k, line, true, false});
    }
    return held;
}

std::optional<HeldSolution> WiringWithHeldPin(std::span<const uint8_t> seen,
                                              std::span<const uint8_t> burnt, uint32_t padded,
                                              const LineDifferences& burntDifferences,
                                              const PartSolver& solve)
{
    const auto lines = static_cast<int>(burntDifferences.pairs.size());
    const auto n = static_cast<size_t>(lines);
    if (!padded || lines < 3)
        return std::nullopt;
    // The kept half of the read-back against the low half of the image,
    // where a held pin reads it: nearest first by how often each data bit
    // is set.
    const auto counted = OfBoth(
        [&](std::span<const uint8_t> image) { return HighHalves(image, lines); }, seen, burnt);
    const BitCounts& seenHalves = counted.first;
    const BitCounts& burntHalves = counted.second;
    std::vector<Pairing> pairings;
    for (const KeptHalf& kept : KeptHalves(burnt, burntDifferences)) {
        const auto pin = static_cast<size_t>(kept.pin);
        Ones burntOnes{};
        for (size_t j = 0; j < 8; ++j)
            burntOnes[j] = kept.level ? burntHalves[pin][j] : burntHalves[n][j] - burntHalves[pin][j];
        for (int i = 0; i < lines; ++i) {
            if (!(padded & (uint32_t{1} << i)))
                continue;
            Ones seenOnes{};
            for (size_t j = 0; j < 8; ++j)
                seenOnes[j] = seenHalves[n][j] - seenHalves[static_cast<size_t>(i)][j];
            pairings.push_back(
                {kept, i,
                 OnesDistance(seenOnes, burntOnes, static_cast<int64_t>(seen.size() / 2), 0)});
        }
    }
    const size_t solved = std::min(kPairingsSolved, pairings.size());
    std::partial_sort(pairings.begin(), pairings.begin() + static_cast<ptrdiff_t>(solved),
                      pairings.end(), [](const Pairing& first, const Pairing& second) {
                          return first.distance < second.distance;
                      });

    std::optional<HeldSolution> best;
    size_t fewest = 0;
    for (size_t p = 0; p < solved; ++p) {
        const Pairing& pairing = pairings[p];
        const uint32_t pinMask = uint32_t{1} << pairing.kept.pin;
        const uint32_t lineMask = uint32_t{1} << pairing.line;
        const PartWiring part =
            solve(Part(seen, lineMask, 0),
                      Part(burnt, pinMask, static_cast<uint32_t>(pairing.kept.level) * pinMask),
                      lines - 1);
        if (best && part.differing >= fewest)
            continue;
        fewest = part.differing;
        BoardWiring wiring = WholeWiring(part.wiring, lines, pinMask, lineMask);
        wiring.address[static_cast<size_t>(pairing.kept.pin)] =
            pairing.kept.level ? kTiedHigh : kTiedLow;
        best = HeldSolution{std::move(wiring), pairing.kept.fill,
                            {pairing.kept.pin, pairing.line, false, !pairing.kept.fill}};
    }
    return best;
}

} // namespace ravelpin
