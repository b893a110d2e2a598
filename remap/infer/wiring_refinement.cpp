#include "wiring_refinement.h"

#include "remap/image/image_conversion.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace ravelpin {

namespace {

// A change of wiring seen from the chip it burns: the new chip's byte at a
// is bytes[old chip's byte at a with the pins' bits remapped].
struct ChipChange {
    size_t pins = 0; // the address bits remapped, at most two
    int low = 0;     // their numbers; the same for one
    int high = 0;
    std::array<size_t, 4> remapped{}; // their new value, by their old one
    std::array<uint8_t, 256> bytes{};
};

ChipChange NoChange()
{
    ChipChange change;
    for (size_t value = 0; value < 256; ++value)
        change.bytes[value] = static_cast<uint8_t>(value);
    return change;
}

// Memory pins k and k2 exchange their lines, keeping their inverters (both
// flipped too when mirrored); with k == k2, pin k's inverter flips. The chip
// burnt by M(a ^ inv) becomes M(S(a ^ inv')) = chip[S(a ^ inv') ^ inv].
ChipChange AddressChange(const BoardWiring& wiring, size_t k, size_t k2, bool mirrored)
{
    ChipChange change = NoChange();
    change.low = static_cast<int>(std::min(k, k2));
    change.high = static_cast<int>(std::max(k, k2));
    const size_t low = size_t{1} << change.low;
    const size_t high = size_t{1} << change.high;
    change.pins = low | high;
    const size_t inverted = wiring.addressInverted & change.pins;
    for (size_t code = 0; code < 4; ++code) {
        const size_t a = (code & 1 ? low : 0) | (code & 2 ? high : 0);
        if (k == k2) { // one pin, its bit read twice: codes 0 and 3 only
            change.remapped[code] = a ^ low;
            continue;
        }
        const size_t flipped = a ^ inverted ^ (mirrored ? change.pins : 0);
        const size_t exchanged = ((flipped & low) ? high : 0) | ((flipped & high) ? low : 0);
        change.remapped[code] = exchanged ^ inverted;
    }
    return change;
}

// Data lines j and j2 exchange their pins and inverters (both flipped too
// when mirrored): the chip's bits p and p2 trade places, each flipped when
// the lines' inverters differ, or, mirrored, when they are alike.
ChipChange DataChange(const BoardWiring& wiring, size_t j, size_t j2, bool mirrored)
{
    ChipChange change;
    const auto p = static_cast<size_t>(wiring.data[j]);
    const auto p2 = static_cast<size_t>(wiring.data[j2]);
    const bool flip = (wiring.DataInverted(j) != wiring.DataInverted(j2)) != mirrored;
    for (size_t value = 0; value < 256; ++value) {
        const size_t bitP = ((value >> p2) & 1) ^ flip;
        const size_t bitP2 = ((value >> p) & 1) ^ flip;
        const size_t kept = value & ~((size_t{1} << p) | (size_t{1} << p2));
        change.bytes[value] = static_cast<uint8_t>(kept | (bitP << p) | (bitP2 << p2));
    }
    return change;
}

BoardWiring Changed(BoardWiring wiring, size_t k, size_t k2, bool mirrored)
{
    if (k == k2) {
        wiring.SetAddressInverted(k, !wiring.AddressInverted(k));
        return wiring;
    }
    std::swap(wiring.address[k], wiring.address[k2]);
    if (mirrored) {
        wiring.SetAddressInverted(k, !wiring.AddressInverted(k));
        wiring.SetAddressInverted(k2, !wiring.AddressInverted(k2));
    }
    return wiring;
}

BoardWiring DataChanged(BoardWiring wiring, size_t j, size_t j2, bool mirrored)
{
    const bool flip = (wiring.DataInverted(j) != wiring.DataInverted(j2)) != mirrored;
    std::swap(wiring.data[j], wiring.data[j2]);
    if (flip) {
        wiring.SetDataInverted(j, !wiring.DataInverted(j));
        wiring.SetDataInverted(j2, !wiring.DataInverted(j2));
    }
    return wiring;
}

// Bytes the changed chip leaves unexplained, counting stops past limit.
size_t Unexplained(std::span<const uint8_t> chip, std::span<const uint8_t> burnt,
                   const ChipChange& change, const ReadBackFaults& faults, size_t limit)
{
    const size_t stuck = faults.searchedPins;
    const auto careful = static_cast<uint8_t>(~faults.stuckData);
    size_t count = 0;
    for (size_t a = 0; a < burnt.size() && count <= limit; ++a) {
        const size_t read = (a & ~stuck) | faults.stuckLevels;
        const size_t code = ((read >> change.low) & 1) | (((read >> change.high) & 1) << 1);
        const size_t from = (read & ~change.pins) | change.remapped[code];
        count += ((change.bytes[chip[from]] ^ burnt[a]) & careful) != 0;
    }
    return count;
}

} // namespace

size_t RefineWiring(std::span<const uint8_t> seen, std::span<const uint8_t> burnt,
                    const LineDifferences& seenDifferences, const ReadBackFaults& faults,
                    BoardWiring& wiring, ImageBuffer& chip)
{
    // The faults were counted on this very chip, the same way.
    size_t best = faults.flipped;
    const auto n = static_cast<size_t>(wiring.lines);
    const auto tryChange = [&](const ChipChange& change, const BoardWiring& changed) {
        const size_t count = Unexplained(chip.Bytes(), burnt, change, faults, best);
        if (count >= best)
            return;
        wiring = changed;
        chip = Scramble(seen, wiring);
        best = count;
    };
    for (int round = 0; round < 4 && best > 0; ++round) {
        const size_t before = best;
        for (size_t j = 0; j < 8; ++j)
            for (size_t j2 = j + 1; j2 < 8; ++j2)
                for (bool mirrored : {false, true})
                    tryChange(DataChange(wiring, j, j2, mirrored),
                              DataChanged(wiring, j, j2, mirrored));
        for (size_t k = 0; k < n; ++k) {
            tryChange(AddressChange(wiring, k, k, false), Changed(wiring, k, k, false));
            // The pins of the lines whose counts come nearest this pin's line.
            const auto& row = seenDifferences.bits[static_cast<size_t>(wiring.address[k])];
            std::vector<std::pair<int64_t, size_t>> nearest;
            for (size_t k2 = 0; k2 < n; ++k2) {
                if (k2 == k)
                    continue;
                nearest.emplace_back(
                    RowDistance(row, seenDifferences.bits[static_cast<size_t>(wiring.address[k2])]),
                    k2);
            }
            std::sort(nearest.begin(), nearest.end());
            for (size_t c = 0; c < std::min<size_t>(2, nearest.size()); ++c)
                for (bool mirrored : {false, true})
                    tryChange(AddressChange(wiring, k, nearest[c].second, mirrored),
                              Changed(wiring, k, nearest[c].second, mirrored));
        }
        if (best == before)
            break;
    }
    return best;
}

} // namespace ravelpin
