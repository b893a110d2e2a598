#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace ravelpin {

// A byte's replacement, indexed by the byte: a data pass, or its inverse.
using ByteMap = std::array<uint8_t, 256>;

// Both passes over a whole image held in memory: burnt[a] = map[image[P(a ^
// flip)]] for every a below burnt.size() = 2^rows.size(), the bytes
// AddressPass gives, the address bits of flip inverted, visited block by
// block so that a permutation wiring reads and writes whole cache lines even
// at 16 MiB, shared among the cores for large images. Throws
// std::out_of_range, before writing anything, when some P(a) lies outside
// image, and std::invalid_argument for a flip on rows that are not a
// permutation.
void GatherImage(std::span<const uint8_t> image, std::span<const int> rows, const ByteMap& map,
                 std::span<uint8_t> burnt, uint32_t flip = 0);

// Undoes GatherImage for a permutation wiring, given the inverse map:
// seen[P(a ^ flip)] = map[burnt[a]], the image as the microcontroller reads
// it. Throws std::invalid_argument when the rows are not a permutation of the
// lines 0 to rows.size() - 1.
void ScatterImage(std::span<const uint8_t> burnt, std::span<const int> rows, const ByteMap& map,
                  std::span<uint8_t> seen, uint32_t flip = 0);

// Whether rows are the lines 0 to rows.size() - 1, each once.
bool IsPermutation(std::span<const int> rows);

} // namespace ravelpin
