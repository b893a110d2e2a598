/*
 * Finds a wiring when the read-back holds only one part of the chip, by trying which image lines
 * were held and at which levels. Lines the image does not depend on are set aside first, as they
 * account for still pins without a fault. The remaining choices are ranked by their counts of set
 * data bits, the nearest few go to the solver passed in, and the result with the fewest differing
 * bytes is widened to all lines.
 */
#include "stuck_pins.h"

#include "image_parts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace ravelpin {

namespace {

constexpr int kMostStuck = 3;
// Counting the data bits under every choice of held lines visits the image
// once per choice: beyond this many bytes, only the guess is tried.
constexpr uint64_t kBytesVisited = uint64_t{1} << 29;
// The choices whose counts come nearest are each solved in full.
constexpr size_t kChoicesSolved = 4;

// Some image lines, each held at a level.
struct HeldLines {
    uint32_t lines = 0;
    // Address bits within lines; a set bit is a line held high.
    uint32_t levels = 0;
    int64_t distance = 0;
};

// Per level of the held lines (their bits packed in order), the ones of the
// image's part there, counted where the free lines are low.
std::vector<Ones> OnesUnder(std::span<const uint8_t> seen, uint32_t held, uint32_t free)
{
    const std::vector<int> lines = SetBits(held);
    std::vector<std::array<int64_t, 256>> values(size_t{1} << lines.size());
    // Tallying by byte value keeps this pass to one increment per byte; the split into data bits
    // then runs over 256 values per cell.
    for (size_t a = 0; a < seen.size(); ++a) {
        if (a & free)
            continue;
        // With lines {3, 7}, address 0x80 falls in cell 2.
        size_t cell = 0;
        for (size_t b = 0; b < lines.size(); ++b)
            cell |= ((a >> lines[b]) & 1) << b;
        ++values[cell][seen[a]];
    }
    std::vector<Ones> ones(values.size());
    for (size_t cell = 0; cell < values.size(); ++cell)
        for (size_t value = 0; value < 256; ++value)
            for (size_t j = 0; j < 8; ++j)
                if (value & (size_t{1} << j))
                    ones[cell][j] += values[cell][value];
    return ones;
}

// Every set of `count` lines among the mask's.
std::vector<uint32_t> Subsets(uint32_t mask, int count)
{
    std::vector<uint32_t> subsets;
    const std::vector<int> lines = SetBits(mask);
    std::vector<bool> chosen(lines.size());
    // The chosen flags start last, which is the first permutation, so the loop meets each set
    // once. Count must not exceed the mask's lines.
    std::fill(chosen.end() - count, chosen.end(), true);
    do {
        uint32_t subset = 0;
        for (size_t b = 0; b < lines.size(); ++b)
            if (chosen[b])
                subset |= uint32_t{1} << lines[b];
        subsets.push_back(subset);
    } while (std::next_permutation(chosen.begin(), chosen.end()));
    return subsets;
}

uint64_t Choose(int n, int k)
{
    uint64_t result = 1;
    // Each division is exact, as every step leaves a binomial: Choose(5, 2) goes 1, 4, 10.
    for (int i = 1; i <= k; ++i)
        result = result * static_cast<uint64_t>(n - k + i) / static_cast<uint64_t>(i);
    return result;
}

} // namespace

std::optional<BoardWiring> WiringThroughStuckPins(std::span<const uint8_t> seen,
                                                  std::span<const uint8_t> burnt,
                                                  const LineDifferences& seenDifferences,
                                                  uint32_t stillPins, uint8_t stillData,
                                                  uint32_t guess, const PartSolver& solve)
{
    const auto lines = static_cast<int>(seenDifferences.pairs.size());
    uint32_t free = 0;
    for (int i = 0; i < lines; ++i)
        if (seenDifferences.pairs[static_cast<size_t>(i)] == 0)
            free |= uint32_t{1} << i;
    // Five still pins and three free lines leave two stuck. Both parts then have 2^kept bytes, and
    // at least kept + stuck lines remain as candidates.
    const int stuck = std::popcount(stillPins) - std::popcount(free);
    const int kept = lines - std::popcount(stillPins);
    if (stuck < 1 || stuck > kMostStuck || kept < 2)
        return std::nullopt;

    const std::vector<uint8_t> burntPart = Part(burnt, stillPins, 0);
    const Ones burntOnes = OnesOf(burntPart);
    const auto partSize = static_cast<int64_t>(burntPart.size());
    const uint32_t candidates = ((uint32_t{1} << lines) - 1) & ~free;
    std::vector<uint32_t> tried;
    // At 2^20 bytes, 512 choices fit: two lines out of 20 make 190 and are all tried, three make
    // 1140 and are not. A single line is exempt because one pass counts every line. If the guess
    // has the wrong number of lines, nothing is tried and the result is nullopt.
    if (Choose(std::popcount(candidates), stuck) * seen.size() <= kBytesVisited || stuck == 1)
        tried = Subsets(candidates, stuck);
    else if (std::popcount(guess & candidates) == stuck)
        tried = {guess & candidates};
    std::vector<HeldLines> choices;
    const BitCounts halves = stuck == 1 ? HighHalves(seen, lines) : BitCounts{};
    for (const uint32_t held : tried) {
        std::vector<Ones> ones;
        if (stuck == 1) {
            // One line: the halves give every line at once, free lines
            // counted as often as they repeat the image.
            const auto line = static_cast<size_t>(std::countr_zero(held));
            ones.resize(2);
            for (size_t j = 0; j < 8; ++j) {
                // The shift loses nothing: with two free lines each byte occurs four times, so 400
                // ones become 100.
                ones[1][j] = halves[line][j] >> std::popcount(free);
                ones[0][j] = (halves[static_cast<size_t>(lines)][j] >> std::popcount(free)) -
                             ones[1][j];
            }
        } else {
            ones = OnesUnder(seen, held, free);
        }
        const std::vector<int> heldLines = SetBits(held);
        for (size_t cell = 0; cell < ones.size(); ++cell) {
            uint32_t levels = 0;
            for (size_t b = 0; b < heldLines.size(); ++b)
                if (cell & (size_t{1} << b))
                    levels |= uint32_t{1} << heldLines[b];
            choices.push_back(
                {held, levels, OnesDistance(ones[cell], burntOnes, partSize, stillData)});
        }
    }
    // Counts of ones do not depend on the order of a part's addresses, so they can rank choices
    // before any address wiring is known.
    const size_t solved = std::min(kChoicesSolved, choices.size());
    std::partial_sort(choices.begin(), choices.begin() + static_cast<ptrdiff_t>(solved),
                      choices.end(), [](const HeldLines& first, const HeldLines& second) {
                          return first.distance < second.distance;
                      });

    const std::vector<int> stillList = SetBits(stillPins);
    std::optional<BoardWiring> best;
    size_t fewest = 0;
    for (size_t c = 0; c < solved; ++c) {
        const HeldLines& choice = choices[c];
        // The levels have no bits on free lines, so those are taken at 0.
        const std::vector<uint8_t> seenPart = Part(seen, choice.lines | free, choice.levels);
        const PartWiring part = solve(seenPart, burntPart, kept);
        // On a tie the earlier choice stays, whose counts are no further off.
        if (best && part.differing >= fewest)
            continue;
        fewest = part.differing;
        // Each still pin is read at level 0, where a held line shows its level.
        BoardWiring wiring = WholeWiring(part.wiring, lines, stillPins, choice.lines | free);
        std::vector<int> stillLines = SetBits(choice.lines);
        const std::vector<int> freeLines = SetBits(free);
        stillLines.insert(stillLines.end(), freeLines.begin(), freeLines.end());
        // Held lines come first, then free ones, together as many as the still pins. The read-back
        // cannot tell which still pin has which of these lines, so they are paired in list order.
        // A line held high needs an inverter to show 1 at pin level 0; free lines get none.
        for (size_t s = 0; s < stillList.size(); ++s) {
            const auto pin = static_cast<size_t>(stillList[s]);
            wiring.address[pin] = stillLines[s];
            wiring.SetAddressInverted(pin, (choice.levels >> stillLines[s]) & 1);
        }
        best = std::move(wiring);
    }
    return best;
}

} // namespace ravelpin
