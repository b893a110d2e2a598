#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ravelpin {

// A byte of the read-back that the chip should not hold.
struct ByteDifference {
    size_t address = 0;
    uint8_t read = 0;
    uint8_t expected = 0;
};

// What a faulty chip or socket did to a read-back, compared with the chip a
// wiring burns.
struct ReadBackFaults {
    // Memory address pins that read the same whatever their level, and data
    // pins that always read one level (stuckDataHigh: the ones read high),
    // where the chip should vary.
    uint32_t stuckAddress = 0;
    uint8_t stuckData = 0;
    uint8_t stuckDataHigh = 0;
    // The levels at which the stuck address pins were read, as address bits
    // (when there are few enough to search).
    size_t stuckLevels = 0;
    size_t searchedPins = 0;
    // Bytes that differ, for any reason; and those that differ beyond what
    // the stuck pins explain, the first few of which are kept.
    size_t differing = 0;
    size_t flipped = 0;
    std::vector<ByteDifference> firstFlipped;
};

// How many of the first flipped bytes are kept.
inline constexpr size_t kFlippedShown = 8;

// Compares the read-back with the expected chip. variation[k] counts, for
// each image, the bit differences between the bytes one address pin k apart:
// a pin along which the read-back hardly varies while the expected chip
// does is stuck.
ReadBackFaults FindFaults(std::span<const uint8_t> expected, std::span<const uint8_t> burnt,
                          std::span<const int64_t> expectedVariation,
                          std::span<const int64_t> burntVariation);

} // namespace ravelpin
