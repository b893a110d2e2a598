#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace ravelpin {

// How many bytes differ between two images of one size, eight at a time.
size_t DifferingBytes(std::span<const uint8_t> first, std::span<const uint8_t> second);

// How many bytes of an image change value when two of the microcontroller's
// lines trade places: 0 when the image cannot tell the lines apart, so that
// either wiring burns the same chip.

// Address lines i and j trade places; mirrored, both also pass an inverter.
size_t AddressExchangeChanges(std::span<const uint8_t> image, int i, int j, bool mirrored);

// Data lines i and j trade places, from the count of each byte value.
size_t DataExchangeChanges(const std::array<size_t, 256>& values, int i, int j, bool mirrored);

// The lines 0 to count - 1 in groups of lines that `same` finds
// interchangeable, a relation that must be an equivalence; `may` is a cheaper
// necessary condition tried first. Groups of one are left out.
std::vector<std::vector<int>> InterchangeableGroups(int count,
                                                    const std::function<bool(int, int)>& may,
                                                    const std::function<bool(int, int)>& same);

} // namespace ravelpin
