#include "wiring_inference.h"

#include "alike_lines.h"
#include "held_pins.h"
#include "line_choices.h"
#include "line_exchanges.h"
#include "line_statistics.h"
#include "stuck_pins.h"
#include "wiring_from_counts.h"
#include "wiring_refinement.h"

#include "remap/image/image_conversion.h"
#include "remap/wiring/capacity_table.h"
#include "remap/wiring/line_weights.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <utility>

namespace ravelpin {

namespace {

int LinesOf(size_t size)
{
    if (const auto lines = LinesForSize(size))
        return *lines;
    throw std::invalid_argument("image size is not a power of two from 256 bytes to 16 MiB");
}

// The bit differences between the bytes of a chip one address pin apart.
int64_t VariationAlong(std::span<const uint8_t> chip, size_t pin)
{
    int64_t variation = 0;
    const size_t step = size_t{1} << pin;
    for (size_t block = 0; block < chip.size(); block += 2 * step)
        for (size_t a = block; a < block + step; ++a)
            variation += std::popcount(static_cast<unsigned>(chip[a] ^ chip[a + step]));
    return variation;
}

} // namespace

bool InferredWiring::ExplainsReadBack() const
{
    const auto decided = [&](const LineChoice& choice) {
        return choice.changes == 0 || choice.changes > 2 * faults.flipped ||
               choice.unexplained.value_or(0) > 2 * faults.flipped;
    };
    return std::all_of(addressChoices.begin(), addressChoices.end(), decided) &&
           std::all_of(dataChoices.begin(), dataChoices.end(), decided);
}

bool InferredWiring::Decided() const
{
    return faults.stuckAddress == 0 && faults.stuckData == 0 && stillPins == 0 &&
           ExplainsReadBack();
}

bool InferredWiring::HeldInDoubt() const
{
    return std::any_of(heldPins.begin(), heldPins.end(),
                       [](const HeldPin& held) { return held.eitherLevel; });
}

bool InferredWiring::Certain() const
{
    return Decided() && faults.differing == 0 && addressGroups.empty() && dataGroups.empty() &&
           freeLines == 0 && !HeldInDoubt();
}

namespace {

// whole: the images are the whole chip, where pins may have been stuck or
// held; a part of it is solved as it is.
InferredWiring Infer(std::span<const uint8_t> seen, std::span<const uint8_t> burnt, int lines,
                     bool whole)
{
    const auto n = static_cast<size_t>(lines);
    const auto counted = OfBoth(
        [&](std::span<const uint8_t> image) { return Differences(image, lines); }, seen, burnt);
    const LineDifferences& seenDifferences = counted.first;
    const LineDifferences& burntDifferences = counted.second;

    InferredWiring inferred;
    BoardWiring& wiring = inferred.wiring;
    SolvedWiring solved = SolveWiring(seen, burnt, seenDifferences, burntDifferences);
    wiring = std::move(solved.wiring);
    ImageBuffer& chip = solved.chip;

    // Along each pin, how much the chip should vary and how much it does.
    const auto findFaults = [&] {
        std::vector<int64_t> expectedVariation(n);
        std::vector<int64_t> burntVariation(n);
        for (size_t k = 0; k < n; ++k) {
            if (wiring.address[k] < 0)
                expectedVariation[k] = VariationAlong(chip.Bytes(), k);
            else
                for (int64_t count : seenDifferences.bits[static_cast<size_t>(wiring.address[k])])
                    expectedVariation[k] += count;
            for (int64_t count : burntDifferences.bits[k])
                burntVariation[k] += count;
        }
        return FindFaults(chip.Bytes(), burnt, expectedVariation, burntVariation);
    };
    inferred.faults = findFaults();
    // Another wiring replaces the one found when it explains more bytes, or
    // as many with fewer stuck pins. Returns whether it did.
    const auto keepIfBetter = [&](BoardWiring other, UnreachableFill fill = 0xFF) {
        ImageBuffer otherChip = Scramble(seen, other, fill);
        std::swap(wiring, other);
        std::swap(chip, otherChip);
        ReadBackFaults otherFaults = findFaults();
        const auto stuckPins = [](const ReadBackFaults& faults) {
            return std::popcount(faults.stuckAddress) + std::popcount(faults.stuckData);
        };
        if (otherFaults.flipped < inferred.faults.flipped ||
            (otherFaults.flipped == inferred.faults.flipped &&
             stuckPins(otherFaults) < stuckPins(inferred.faults))) {
            inferred.faults = std::move(otherFaults);
            inferred.fill = fill;
            return true;
        }
        wiring = std::move(other);
        chip = std::move(otherChip);
        return false;
    };
    // Pins stuck while the chip was read leave only a part of it to match:
    // solved on that part, when that explains more.
    const StillPins still = FindStillPins(seenDifferences, burntDifferences, seen.size());
    uint32_t guess = 0;
    for (size_t k = 0; k < n; ++k)
        if (still.address & (uint32_t{1} << k))
            guess |= uint32_t{1} << wiring.address[k];
    // A part of the chip is solved as it is, its own still or held pins
    // left alone.
    const PartSolver solvePart = [](std::span<const uint8_t> seenPart,
                                    std::span<const uint8_t> burntPart, int partLines) {
        InferredWiring part = Infer(seenPart, burntPart, partLines, false);
        return PartWiring{std::move(part.wiring), part.faults.differing};
    };
    if (whole && inferred.faults.flipped > 0)
        if (auto throughStuck = WiringThroughStuckPins(seen, burnt, seenDifferences, still.address,
                                                       still.data, guess, solvePart))
            keepIfBetter(std::move(*throughStuck));
    // A few bytes left, or stuck pins, may hide lines the counts mistook.
    const bool stuck = inferred.faults.stuckAddress || inferred.faults.stuckData;
    if (inferred.faults.flipped > 0 && (stuck || inferred.faults.flipped <= seen.size() / 16) &&
        RefineWiring(seen, burnt, seenDifferences, inferred.faults, wiring, chip) <
            inferred.faults.flipped)
        inferred.faults = findFaults();
    // Lines above a small program that the counts cannot tell apart are
    // placed by where the program lies, when that explains more.
    if (inferred.faults.flipped > 0) {
        BoardWiring placed = wiring;
        if (PlaceAlikeLines(seen, burnt, seenDifferences, placed))
            keepIfBetter(std::move(placed));
    }
    // Two versions of one program differ byte by byte where they differ, not
    // through a wiring, and the straight wiring then explains more than any
    // the counts suggest: what is reported is the best wiring tried.
    if (inferred.faults.flipped > 0)
        keepIfBetter(IdentityWiring(lines));
    // A program padded to the size of its socket, whose pin above it is
    // held at a level: the read-back shows the held pin where the half of
    // the chip it keeps from the processor holds the fill, or a copy, rather
    // than the image's padding. Otherwise, a line found on a pin may still
    // be a pin held where the line is low.
    const uint32_t padded = PaddedLines(seen, lines);
    if (whole && (inferred.faults.flipped > 0 || inferred.faults.stuckAddress))
        if (auto held = WiringWithHeldPin(seen, burnt, padded, burntDifferences, solvePart))
            if (keepIfBetter(std::move(held->wiring), held->fill))
                inferred.heldPins.push_back(held->held);
    if (whole && inferred.fill == UnreachableFill(0xFF))
        for (const HeldPin& held : HeldAlternatives(wiring, padded, chip.Bytes(), 0xFF))
            inferred.heldPins.push_back(held);

    AddressExchanges exchanges(seen);
    inferred.addressGroups = InterchangeableGroups(
        lines,
        [&](int a, int b) {
            return seenDifferences.bits[static_cast<size_t>(a)] ==
                   seenDifferences.bits[static_cast<size_t>(b)];
        },
        [&](int a, int b) {
            return exchanges.Changes(a, b, false) == 0 || exchanges.Changes(a, b, true) == 0;
        });
    std::array<size_t, 256> values{};
    for (uint8_t byte : seen)
        ++values[byte];
    inferred.dataGroups = InterchangeableGroups(
        8, [](int, int) { return true; },
        [&](int a, int b) {
            return DataExchangeChanges(values, a, b, false) == 0 ||
                   DataExchangeChanges(values, a, b, true) == 0;
        });
    for (size_t i = 0; i < n; ++i)
        if (seenDifferences.pairs[i] == 0)
            inferred.freeLines |= uint32_t{1} << i;
    const uint32_t unheld = still.address & ~wiring.TiedPins();
    if (std::popcount(unheld) > std::popcount(inferred.freeLines))
        inferred.stillPins = unheld;
    inferred.addressChoices = AddressChoices(wiring, seenDifferences, exchanges);
    // A held pin's closest other choice is the line it would otherwise
    // receive, low where the pin is held.
    for (const HeldPin& held : inferred.heldPins) {
        const auto k = static_cast<size_t>(held.pin);
        if (wiring.address[k] >= 0)
            continue;
        BoardWiring driven = wiring;
        driven.address[k] = held.line;
        driven.SetAddressInverted(k, wiring.address[k] == kTiedHigh);
        const ImageBuffer drivenChip = Scramble(seen, driven);
        inferred.addressChoices[k] = {held.line, wiring.address[k] == kTiedHigh,
                                      DifferingBytes(chip.Bytes(), drivenChip.Bytes()), {}};
    }
    inferred.dataChoices = DataChoices(wiring, values, seen.size());
    // Where the bytes a choice changes are too few to outweigh the flipped
    // ones on their own, what it leaves of the read-back decides.
    const size_t flipped = inferred.faults.flipped;
    const auto measure = [&](LineChoice& choice, const BoardWiring& other) {
        if (choice.changes == 0 || choice.changes > 2 * flipped)
            return;
        choice.unexplained =
            DifferingBytes(Scramble(seen, other, inferred.fill).Bytes(), burnt);
    };
    if (flipped > 0 && !inferred.faults.stuckAddress && !inferred.faults.stuckData) {
        for (size_t k = 0; k < n; ++k)
            if (wiring.address[k] >= 0)
                measure(inferred.addressChoices[k],
                        AddressAlternative(wiring, k, inferred.addressChoices[k]));
        for (size_t j = 0; j < 8; ++j)
            measure(inferred.dataChoices[j], DataAlternative(wiring, j, inferred.dataChoices[j]));
    }
    return inferred;
}

} // namespace

InferredWiring InferWiring(std::span<const uint8_t> seen, std::span<const uint8_t> burnt)
{
    if (seen.size() != burnt.size())
        throw std::invalid_argument("the image and the read-back differ in size");
    return Infer(seen, burnt, LinesOf(seen.size()), true);
}

} // namespace ravelpin
