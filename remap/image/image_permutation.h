#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace ravelpin {

// A byte's replacement, indexed by the byte: a data pass, or its inverse.
using ByteMap = std::array<uint8_t, 256>;

// Both passes over a whole image held in memory: burnt[a] = map[image[P(a)]]
// for every a below burnt.size() = 2^rows.size(), the bytes AddressPass
// gives, visited block by block so that a permutation wiring reads and writes
// whole cache lines even at 16 MiB, on every core from 1 MiB up. Throws
// std::out_of_range, before writing anything, when some P(a) lies outside
// image.
void GatherImage(std::span<const uint8_t> image, std::span<const int> rows, const ByteMap& map,
                 std::span<uint8_t> burnt);

// Undoes GatherImage for a permutation wiring, given the inverse map:
// seen[P(a)] = map[burnt[a]], the image as the microcontroller reads it.
// Throws std::invalid_argument when the rows are not a permutation of the
// lines 0 to rows.size() - 1.
void ScatterImage(std::span<const uint8_t> burnt, std::span<const int> rows, const ByteMap& map,
                  std::span<uint8_t> seen);

} // namespace ravelpin
