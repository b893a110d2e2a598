#include "wiring_from_counts.h"

#include "least_cost_assignment.h"
#include "remap/image/image_conversion.h"

#include <algorithm>
#include <bit>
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

// The pins along which the read-back hardly varies, stuck or not: they say
// nothing of which line drives them, and are left to whichever line remains.
struct StillPins {
    uint32_t address = 0;
    uint8_t data = 0;
};

// "Hardly" is measured against the image itself: a small program in a big
// chip varies along its lines in a few thousand pairs of a million, and
// those lines are not still. A pin is still where the read-back varies a
// sixteenth as much as the image does where it varies least, and never more
// than along one pair in 256.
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
    const BitCounts seenHalves = HighHalves(seen, lines);
    const BitCounts burntHalves = HighHalves(burnt, lines);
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

size_t Differing(std::span<const uint8_t> first, std::span<const uint8_t> second)
{
    size_t differing = 0;
    for (size_t a = 0; a < first.size(); ++a)
        differing += first[a] != second[a];
    return differing;
}

// Where a data bit is set as often as clear, or a line's halves look alike,
// the counts cannot set the inverter: the bytes themselves do. A wrong data
// inverter spoils its bit in most bytes; a wrong address inverter, whole
// halves. The chip is corrected as the wiring is.
void InvertersFromBytes(std::span<uint8_t> chip, std::span<const uint8_t> burnt,
                        BoardWiring& wiring)
{
    for (size_t j = 0; j < 8; ++j) {
        const auto bit = static_cast<uint8_t>(1u << wiring.data[j]);
        size_t differing = 0;
        for (size_t a = 0; a < burnt.size(); ++a)
            differing += ((chip[a] ^ burnt[a]) & bit) != 0;
        if (differing > burnt.size() / 2) {
            wiring.SetDataInverted(j, !wiring.DataInverted(j));
            for (uint8_t& byte : chip)
                byte ^= bit;
        }
    }
    // Few differing bytes are faults of the chip, not a wrong inverter.
    size_t differing = Differing(chip, burnt);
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

// The half of an image where the line has the level, as an image of its own.
std::vector<uint8_t> Half(std::span<const uint8_t> image, int line, size_t level)
{
    std::vector<uint8_t> half(image.size() / 2);
    const size_t below = (size_t{1} << line) - 1;
    for (size_t b = 0; b < half.size(); ++b)
        half[b] = image[((b & ~below) << 1) | (level << line) | (b & below)];
    return half;
}

// Memory pin k is stuck: the read-back is one half of the chip, twice. That
// half is the image of the line driving pin k at one level: the line and
// level whose half sets the data bits as often as the read-back does. The
// two halves then give the other lines as a whole image would.
BoardWiring WiringThroughHalf(std::span<const uint8_t> seen, std::span<const uint8_t> burnt,
                              int lines, int k, uint8_t stillData)
{
    const auto n = static_cast<size_t>(lines);
    const std::vector<uint8_t> burntHalf = Half(burnt, k, 0);
    const BitCounts burntOnes = HighHalves(burntHalf, 0);
    const BitCounts seenHalves = HighHalves(seen, lines);
    const auto halfSize = static_cast<int64_t>(burntHalf.size());
    int64_t least = std::numeric_limits<int64_t>::max();
    int line = 0;
    size_t level = 0;
    for (size_t i = 0; i < n; ++i)
        for (size_t v = 0; v < 2; ++v) {
            std::vector<std::vector<int64_t>> cost(8, std::vector<int64_t>(8));
            for (size_t j = 0; j < 8; ++j) {
                const int64_t high = seenHalves[i][j];
                const int64_t ones = v ? high : seenHalves[n][j] - high;
                for (size_t pin = 0; pin < 8; ++pin)
                    if (!(stillData & (1u << pin)))
                        cost[j][pin] = std::min(std::llabs(burntOnes[0][pin] - ones),
                                                std::llabs(burntOnes[0][pin] - (halfSize - ones)));
            }
            const std::vector<int> data = Assignment(cost);
            int64_t total = 0;
            for (size_t j = 0; j < 8; ++j)
                total += cost[j][static_cast<size_t>(data[j])];
            if (total < least) {
                least = total;
                line = static_cast<int>(i);
                level = v;
            }
        }
    const std::vector<uint8_t> seenHalf = Half(seen, line, level);
    const BoardWiring half = SolveWiring(seenHalf, burntHalf, Differences(seenHalf, lines - 1),
                                         Differences(burntHalf, lines - 1))
                                 .wiring;
    BoardWiring wiring = IdentityWiring(lines);
    wiring.data = half.data;
    wiring.dataInverted = half.dataInverted;
    for (int q = 0; q < lines - 1; ++q) {
        const int pin = q < k ? q : q + 1;
        const int row = half.address[static_cast<size_t>(q)];
        wiring.address[static_cast<size_t>(pin)] = row < line ? row : row + 1;
        if (half.AddressInverted(static_cast<size_t>(q)))
            wiring.SetAddressInverted(static_cast<size_t>(pin), true);
    }
    // Read at level 0, pin k showed the line at `level`: an inverter when 1.
    wiring.address[static_cast<size_t>(k)] = line;
    if (level)
        wiring.SetAddressInverted(static_cast<size_t>(k), true);
    return wiring;
}

} // namespace

SolvedWiring SolveWiring(std::span<const uint8_t> seen, std::span<const uint8_t> burnt,
                         const LineDifferences& seenDifferences,
                         const LineDifferences& burntDifferences)
{
    const auto lines = static_cast<int>(seenDifferences.pairs.size());
    const StillPins still = FindStillPins(seenDifferences, burntDifferences, seen.size());
    // One pin still where the image varies along every line: stuck.
    const bool imageVaries = std::none_of(
        seenDifferences.pairs.begin(), seenDifferences.pairs.end(),
        [&](int64_t pairs) { return static_cast<size_t>(pairs) <= seen.size() / 256; });
    if (imageVaries && std::has_single_bit(still.address) && lines > 2) {
        BoardWiring wiring =
            WiringThroughHalf(seen, burnt, lines, std::countr_zero(still.address), still.data);
        ImageBuffer chip = Scramble(seen, wiring);
        return {std::move(wiring), std::move(chip)};
    }
    BoardWiring wiring = IdentityWiring(lines);
    MatchData(seenDifferences.bits, burntDifferences.bits, still, wiring);
    MatchAddress(seenDifferences.bits, burntDifferences.bits, still, wiring);
    InvertersFromHalves(seen, burnt, wiring);
    ImageBuffer chip = Scramble(seen, wiring);
    InvertersFromBytes(chip.Bytes(), burnt, wiring);
    return {std::move(wiring), std::move(chip)};
}

} // namespace ravelpin
