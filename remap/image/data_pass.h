#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace ravelpin {

// The eight row weights V[j] = DataLineWeight(dataPin[j]).
std::array<uint8_t, 8> DataWeights(std::span<const int, 8> dataPin);

// The scatter: the 8-bit sum, modulo 256, of V[j] over the set bits j of b.
uint8_t DataPass(uint8_t b, const std::array<uint8_t, 8>& V);

// DataPass of every byte value, indexed by the input byte.
std::array<uint8_t, 256> DataPassTable(const std::array<uint8_t, 8>& V);

} // namespace ravelpin
