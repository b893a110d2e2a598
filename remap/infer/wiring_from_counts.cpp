#include "wiring_from_counts.h"

#include "least_cost_assignment.h"
#include "remap/image/image_conversion.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <utility>

namespace ravelpin {

namespace {

// A data bit's counts over the lines, in any order, leaving out the lines
// whose mask bit is set.
std::vector<int64_t> SortedColumn(const BitCounts& counts, size_t bit, uint32_t leftOut = 0)
{
    std::vector<int64_t> values;
    for (size_t i = 0; i < counts.size(); ++i)
        if (!(leftOut & (uint32_t{1} << i)))
            values.push_back(counts[i][bit]);
    std::sort(values.begin(), values.end());
    return values;
}

// How far apart two sorted columns are when each of the shorter one's
// values is paired, in order, with one of the longer one's.
int64_t ColumnDistance(const std::vector<int64_t>& shorter, const std::vector<int64_t>& longer)
{
    const int64_t unreachable = std::numeric_limits<int64_t>::max() / 4;
    // least[k]: the cost of pairing shorter's first k values with the longer
    // values seen so far.
    std::vector<int64_t> least(shorter.size() + 1, unreachable);
    least[0] = 0;
    for (size_t i = 0; i < longer.size(); ++i)
        for (size_t k = std::min(shorter.size(), i + 1); k > 0; --k)
            least[k] =
                std::min<int64_t>(least[k], least[k - 1] + std::llabs(shorter[k - 1] - longer[i]));
    return least[shorter.size()];
}

// Data line j reads memory pin data[j]: matched on each bit's counts over
// all lines, which no permutation of the address lines changes. Still
// address pins are left out, as any one line of the image may be.
void MatchData(const BitCounts& seen, const BitCounts& burnt, const StillPins& still,
               BoardWiring& wiring)
{
    std::vector<std::vector<int64_t>> cost(8, std::vector<int64_t>(8));
    for (size_t j = 0; j < 8; ++j) {
        const auto seenColumn = SortedColumn(seen, j);
        for (size_t pin = 0; pin < 8; ++pin)
            if (!(still.data & (1u << pin)))
                cost[j][pin] = ColumnDistance(SortedColumn(burnt, pin, still.address), seenColumn);
    }
    const std::vector<int> data = Assignment(cost);
    std::copy(data.begin(), data.end(), wiring.data.begin());
}

// Memory pin k receives line address[k]: matched bit by bit of the data.
void MatchAddress(const BitCounts& seen, const BitCounts& burnt, const StillPins& still,
                  BoardWiring& wiring)
{
    const size_t n = seen.size();
    std::vector<std::vector<int64_t>> cost(n, std::vector<int64_t>(n));
    for (size_t k = 0; k < n; ++k)
        for (size_t i = 0; i < n && !(still.address & (uint32_t{1} << k)); ++i)
            for (size_t j = 0; j < 8; ++j) {
                const auto pin = static_cast<size_t>(wiring.data[j]);
                if (!(still.data & (1u << pin)))
                    cost[k][i] += std::llabs(burnt[k][pin] - seen[i][j]);
            }
    const std::vector<int> rows = Assignment(cost);
    std::copy(rows.begin(), rows.end(), wiring.address.begin());
}

// Inverters from the counts: a data bit set as often as clear elsewhere; an
// address line whose high half looks like the other's low half.
void InvertersFromHalves(std::span<const uint8_t> seen, std::span<const uint8_t> burnt,
                         BoardWiring& wiring)
{
    const int lines = wiring.lines;
    const auto n = static_cast<size_t>(lines);
    const auto counted = OfBoth(
        [&](std::span<const uint8_t> image) { return HighHalves(image, lines); }, seen, burnt);
    const BitCounts& seenHalves = counted.first;
    const BitCounts& burntHalves = counted.second;
    const auto all = static_cast<int64_t>(seen.size());
    for (size_t j = 0; j < 8; ++j) {
        const int64_t seenOnes = seenHalves[n][j];
        const int64_t burntOnes = burntHalves[n][static_cast<size_t>(wiring.data[j])];
        if (std::llabs(all - seenOnes - burntOnes) < std::llabs(seenOnes - burntOnes))
            wiring.SetDataInverted(j, true);
    }
    for (size_t k = 0; k < n; ++k) {
        const auto i = static_cast<size_t>(wiring.address[k]);
        int64_t straight = 0;
        int64_t crossed = 0;
        for (size_t j = 0; j < 8; ++j) {
            int64_t burntHigh = burntHalves[k][static_cast<size_t>(wiring.data[j])];
            if (wiring.DataInverted(j))
                burntHigh = all / 2 - burntHigh;
            const int64_t seenHigh = seenHalves[i][j];
            const int64_t seenLow = seenHalves[n][j] - seenHigh;
            straight += std::llabs(burntHigh - seenHigh);
            crossed += std::llabs(burntHigh - seenLow);
        }
        if (crossed < straight)
            wiring.SetAddressInverted(k, true);
    }
}

// Where a data bit is set as often as clear, or a line's halves look alike,
// the counts cannot set the inverter: the bytes themselves do. A wrong data
// inverter spoils its bit in most bytes; a wrong address inverter, whole
// halves. The chip is corrected as the wiring is.
void InvertersFromBytes(std::span<uint8_t> chip, std::span<const uint8_t> burnt,
                        BoardWiring& wiring)
{
    // How often each pattern of differing bits occurs gives every data bit's
    // count, and the bytes left differing once the wrong bits are flipped.
    std::array<size_t, 256> patterns{};
    for (size_t a = 0; a < burnt.size(); ++a)
        ++patterns[chip[a] ^ burnt[a]];
    uint8_t flip = 0;
    for (size_t j = 0; j < 8; ++j) {
        const auto bit = static_cast<uint8_t>(1u << wiring.data[j]);
        size_t differing = 0;
        for (size_t pattern = 0; pattern < patterns.size(); ++pattern)
            if (pattern & bit)
                differing += patterns[pattern];
        if (differing > burnt.size() / 2) {
            wiring.SetDataInverted(j, !wiring.DataInverted(j));
            flip |= bit;
        }
    }
    if (flip)
        for (uint8_t& byte : chip)
            byte ^= flip;
    // Few differing bytes are faults of the chip, not a wrong inverter.
    size_t differing = burnt.size() - patterns[flip];
    for (int k = 0; k < wiring.lines && differing > burnt.size() / 100; ++k) {
        const size_t step = size_t{1} << k;
        size_t flipped = 0;
        for (size_t a = 0; a < burnt.size(); ++a)
            flipped += chip[a ^ step] != burnt[a];
        if (flipped >= differing)
            continue;
        wiring.SetAddressInverted(static_cast<size_t>(k),
                                  !wiring.AddressInverted(static_cast<size_t>(k)));
        for (size_t block = 0; block < chip.size(); block += 2 * step)
            std::swap_ranges(chip.begin() + static_cast<ptrdiff_t>(block),
                             chip.begin() + static_cast<ptrdiff_t>(block + step),
                             chip.begin() + static_cast<ptrdiff_t>(block + step));
        differing = flipped;
    }
}

} // namespace

StillPins FindStillPins(const LineDifferences& seen, const LineDifferences& burnt, size_t size)
{
    const auto least = [&](const auto& values) {
        int64_t fewest = static_cast<int64_t>(size) * static_cast<int64_t>(values.size());
        for (const int64_t value : values)
            if (value > 0)
                fewest = std::min(fewest, value);
        return fewest;
    };
    const auto perBit = [](const LineDifferences& differences) {
        std::array<int64_t, 8> totals{};
        for (const auto& row : differences.bits)
            for (size_t bit = 0; bit < 8; ++bit)
                totals[bit] += row[bit];
        return totals;
    };
    const auto lines = static_cast<int64_t>(burnt.pairs.size());
    const int64_t pairLimit =
        std::min(static_cast<int64_t>(size / 256), least(seen.pairs) / 16);
    const int64_t bitLimit =
        std::min(lines * static_cast<int64_t>(size / 256), least(perBit(seen)) / 16);
    StillPins still;
    for (size_t k = 0; k < burnt.pairs.size(); ++k)
        if (burnt.pairs[k] <= pairLimit)
            still.address |= uint32_t{1} << k;
    const std::array<int64_t, 8> perPin = perBit(burnt);
    for (size_t pin = 0; pin < 8; ++pin)
        if (perPin[pin] <= bitLimit)
            still.data |= static_cast<uint8_t>(1u << pin);
    return still;
}

SolvedWiring SolveWiring(std::span<const uint8_t> seen, std::span<const uint8_t> burnt,
                         const LineDifferences& seenDifferences,
                         const LineDifferences& burntDifferences)
{
    const auto lines = static_cast<int>(seenDifferences.pairs.size());
    const StillPins still = FindStillPins(seenDifferences, burntDifferences, seen.size());
    BoardWiring wiring = IdentityWiring(lines);
    MatchData(seenDifferences.bits, burntDifferences.bits, still, wiring);
    MatchAddress(seenDifferences.bits, burntDifferences.bits, still, wiring);
    InvertersFromHalves(seen, burnt, wiring);
    ImageBuffer chip = Scramble(seen, wiring);
    InvertersFromBytes(chip.Bytes(), burnt, wiring);
    return {std::move(wiring), std::move(chip)};
}

} // namespace ravelpin
