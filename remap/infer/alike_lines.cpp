#include "alike_lines.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace ravelpin {

namespace {

// Most lines tried together, and most assignments tried.
constexpr size_t kMostLines = 12;
constexpr double kMostTrials = 1 << 21;
// Most bytes judged: a program of up to 64 KiB.
constexpr size_t kMostBytes = size_t{1} << 16;

// Lines whose counts are the same as another line's: lines above a program,
// along which every pair holds one program byte and one of the rest.
std::vector<int> AlikeLines(const LineDifferences& differences)
{
    const size_t n = differences.bits.size();
    std::vector<int> alike;
    for (size_t i = 0; i < n; ++i) {
        const auto& row = differences.bits[i];
        const int64_t size = std::accumulate(row.begin(), row.end(), int64_t{0});
        if (size == 0)
            continue;
        for (size_t other = 0; other < n; ++other)
            if (other != i && row == differences.bits[other]) {
                alike.push_back(static_cast<int>(i));
                break;
            }
    }
    return alike;
}

} // namespace

bool PlaceAlikeLines(std::span<const uint8_t> seen, std::span<const uint8_t> burnt,
                     const LineDifferences& seenDifferences, BoardWiring& wiring)
{
    const std::vector<int> lines = AlikeLines(seenDifferences);
    if (lines.size() < 2 || lines.size() > kMostLines)
        return false;
    std::array<size_t, 256> counts{};
    for (const uint8_t byte : seen)
        ++counts[byte];
    const auto fill = static_cast<uint8_t>(
        std::max_element(counts.begin(), counts.end()) - counts.begin());
    if (seen.size() - counts[fill] > kMostBytes || counts[fill] == seen.size())
        return false;

    // The pins the alike lines drive now; the other pins stay as they are.
    const auto n = static_cast<size_t>(wiring.lines);
    std::vector<size_t> pins;
    for (const int line : lines)
        for (size_t k = 0; k < n; ++k)
            if (wiring.address[k] == line)
                pins.push_back(k);
    if (pins.size() != lines.size())
        return false;
    std::sort(pins.begin(), pins.end());
    size_t others = 0; // the chip address bits of the pins that stay
    for (size_t k = 0; k < n; ++k)
        if (std::find(pins.begin(), pins.end(), k) == pins.end())
            others |= size_t{1} << k;
    const auto chipAddress = [&](size_t a) {
        size_t chip = 0;
        for (size_t k = 0; k < n; ++k)
            chip |= (((a >> wiring.address[k]) & 1) ^ (wiring.AddressInverted(k) ? 1u : 0u)) << k;
        return chip;
    };
    const auto dataOf = [&](uint8_t byte) {
        uint8_t chip = 0;
        for (size_t j = 0; j < 8; ++j)
            chip |= static_cast<uint8_t>((((byte >> j) & 1) ^ (wiring.DataInverted(j) ? 1 : 0))
                                         << wiring.data[j]);
        return chip;
    };

    // Each program byte: the fixed part of its chip address, the pattern of
    // the alike lines in its own address, and the byte the chip must hold.
    struct Placed {
        size_t fixed;
        size_t pattern;
        uint8_t byte;
    };
    std::vector<Placed> program;
    std::vector<size_t> patterns; // the patterns that occur
    for (size_t a = 0; a < seen.size(); ++a) {
        if (seen[a] == fill)
            continue;
        size_t pattern = 0;
        for (size_t t = 0; t < lines.size(); ++t)
            pattern |= ((a >> lines[t]) & 1) << t;
        const auto found = std::find(patterns.begin(), patterns.end(), pattern);
        const auto index = static_cast<size_t>(found - patterns.begin());
        if (found == patterns.end())
            patterns.push_back(pattern);
        program.push_back({chipAddress(a) & others, index, dataOf(seen[a])});
    }

    // Misplaced program bytes for an assignment: pin pins[t] takes line
    // order[t], inverted when bit t of inverted is set; stops past limit.
    std::vector<size_t> chipBits(patterns.size());
    const auto misplaced = [&](const std::vector<size_t>& order, size_t inverted, size_t limit) {
        for (size_t p = 0; p < patterns.size(); ++p) {
            size_t bits = 0;
            for (size_t t = 0; t < pins.size(); ++t)
                bits |= (((patterns[p] >> order[t]) & 1) ^ ((inverted >> t) & 1)) << pins[t];
            chipBits[p] = bits;
        }
        size_t count = 0;
        for (const Placed& placed : program)
            if (burnt[placed.fixed | chipBits[placed.pattern]] != placed.byte && ++count > limit)
                break;
        return count;
    };
    // The assignment now, as an order of the alike lines and inverters.
    std::vector<size_t> order(pins.size());
    size_t inverted = 0;
    for (size_t t = 0; t < pins.size(); ++t) {
        const int line = wiring.address[pins[t]];
        order[t] = static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
        if (wiring.AddressInverted(pins[t]))
            inverted |= size_t{1} << t;
    }
    size_t best = misplaced(order, inverted, program.size());
    if (best == 0)
        return false;
    std::vector<size_t> bestOrder = order;
    size_t bestInverted = inverted;
    // Lines that sit alike under every program byte, or opposite under
    // every one, give the same chip whichever pin takes which, an inverter
    // making up for the opposite ones: each is tried by the first of its
    // kind.
    const auto kindOf = [&](size_t first, size_t line) {
        const auto same = [&](size_t pattern) {
            return ((pattern >> first) & 1) == ((pattern >> line) & 1);
        };
        if (std::all_of(patterns.begin(), patterns.end(), same))
            return 1;
        if (std::none_of(patterns.begin(), patterns.end(), same))
            return -1;
        return 0;
    };
    std::vector<size_t> trial(pins.size());
    for (size_t t = 0; t < lines.size(); ++t) {
        trial[t] = t;
        for (size_t first = 0; first < t; ++first)
            if (kindOf(first, t) != 0) {
                trial[t] = first;
                break;
            }
    }
    std::sort(trial.begin(), trial.end());
    // Distinct orders of the kinds, times the inverters.
    auto trials = static_cast<double>(size_t{1} << pins.size());
    for (size_t t = 0, run = 0; t < trial.size(); ++t) {
        run = t > 0 && trial[t] == trial[t - 1] ? run + 1 : 1;
        trials *= static_cast<double>(t + 1) / static_cast<double>(run);
    }
    if (trials > kMostTrials)
        return false;
    do {
        for (size_t mask = 0; mask < (size_t{1} << pins.size()) && best > 0; ++mask) {
            const size_t count = misplaced(trial, mask, best);
            if (count < best) {
                best = count;
                bestOrder = trial;
                bestInverted = mask;
            }
        }
    } while (best > 0 && std::next_permutation(trial.begin(), trial.end()));
    if (bestOrder == order && bestInverted == inverted)
        return false;
    // Each kind's lines, handed out in turn to the pins that took the kind,
    // an opposite line through the opposite inverter.
    std::vector<bool> given(lines.size());
    for (size_t t = 0; t < pins.size(); ++t) {
        size_t line = 0;
        while (given[line] || kindOf(bestOrder[t], line) == 0)
            ++line;
        given[line] = true;
        wiring.address[pins[t]] = lines[line];
        wiring.SetAddressInverted(pins[t],
                                  (((bestInverted >> t) & 1) != 0) != (kindOf(bestOrder[t], line) < 0));
    }
    return true;
}

} // namespace ravelpin
