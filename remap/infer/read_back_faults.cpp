#include "read_back_faults.h"

#include "line_exchanges.h"

#include <algorithm>
#include <array>
#include <bit>

namespace ravelpin {

namespace {

// Beyond this many stuck address pins, the levels they were read at are not
// searched: such a read-back is not worth explaining.
constexpr int kLevelsSearched = 3;

// Per data pin, how many bytes have it high.
std::array<size_t, 8> OnesPerPin(std::span<const uint8_t> image)
{
    std::array<size_t, 256> values{};
    for (uint8_t byte : image)
        ++values[byte];
    std::array<size_t, 8> ones{};
    for (size_t value = 0; value < values.size(); ++value)
        for (size_t pin = 0; pin < 8; ++pin)
            if (value & (size_t{1} << pin))
                ones[pin] += values[value];
    return ones;
}

// The bytes that differ in other bits than the stuck data pins, each read
// address compared with the expected chip at the levels the stuck address
// pins were read at.
ReadBackFaults Compare(std::span<const uint8_t> expected, std::span<const uint8_t> burnt,
                       size_t stuckMask, size_t levels, uint8_t careful)
{
    ReadBackFaults faults;
    for (size_t a = 0; a < burnt.size(); ++a) {
        const uint8_t wanted = expected[(a & ~stuckMask) | levels];
        if (((wanted ^ burnt[a]) & careful) == 0)
            continue;
        if (faults.firstFlipped.size() < kFlippedShown)
            faults.firstFlipped.push_back({a, burnt[a], wanted});
        ++faults.flipped;
    }
    return faults;
}

} // namespace

ReadBackFaults FindFaults(std::span<const uint8_t> expected, std::span<const uint8_t> burnt,
                          std::span<const int64_t> expectedVariation,
                          std::span<const int64_t> burntVariation)
{
    const size_t size = burnt.size();
    // Nearly constant where it should vary a great deal; a few flipped bits
    // do not hide a stuck pin.
    const auto stuck = [&](size_t readVaries, size_t shouldVary) {
        return readVaries <= size / 256 && shouldVary > size / 32;
    };
    const auto expectedOnes = OnesPerPin(expected);
    const auto burntOnes = OnesPerPin(burnt);
    uint8_t stuckData = 0;
    uint8_t stuckDataHigh = 0;
    for (size_t pin = 0; pin < 8; ++pin) {
        const size_t read = std::min(burntOnes[pin], size - burntOnes[pin]);
        const size_t should = std::min(expectedOnes[pin], size - expectedOnes[pin]);
        if (stuck(read, should)) {
            stuckData |= static_cast<uint8_t>(1u << pin);
            if (burntOnes[pin] > size / 2)
                stuckDataHigh |= static_cast<uint8_t>(1u << pin);
        }
    }
    uint32_t stuckAddress = 0;
    for (size_t k = 0; k < burntVariation.size(); ++k)
        if (stuck(static_cast<size_t>(burntVariation[k]),
                  static_cast<size_t>(expectedVariation[k])))
            stuckAddress |= uint32_t{1} << k;

    // The level each stuck address pin was read at is whichever explains the
    // most bytes.
    const uint8_t careful = static_cast<uint8_t>(~stuckData);
    std::vector<size_t> pins;
    for (size_t k = 0; k < 32; ++k)
        if (stuckAddress & (uint32_t{1} << k))
            pins.push_back(k);
    const size_t searched = std::popcount(stuckAddress) <= kLevelsSearched ? pins.size() : 0;
    size_t searchedMask = 0;
    for (size_t p = 0; p < searched; ++p)
        searchedMask |= size_t{1} << pins[p];
    ReadBackFaults best;
    for (size_t choice = 0; choice < (size_t{1} << searched); ++choice) {
        size_t levels = 0;
        for (size_t p = 0; p < searched; ++p)
            if (choice & (size_t{1} << p))
                levels |= size_t{1} << pins[p];
        ReadBackFaults faults = Compare(expected, burnt, searchedMask, levels, careful);
        faults.stuckLevels = levels;
        if (choice == 0 || faults.flipped < best.flipped)
            best = std::move(faults);
    }
    best.searchedPins = searchedMask;
    best.stuckAddress = stuckAddress;
    best.stuckData = stuckData;
    best.stuckDataHigh = stuckDataHigh;
    best.differing = DifferingBytes(expected, burnt);
    return best;
}

} // namespace ravelpin
