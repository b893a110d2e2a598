#pragma once

#include <cstdint>

namespace ravelpin {

// The window wires 16 address lines; larger chips take up to 24.
inline constexpr int kMaxAddressLines = 24;

// 2^index for an address line 0-23; throws std::out_of_range for any other index.
int32_t AddressLineWeight(int index);

// 2^index for a data line 0-7; throws std::out_of_range for any other index.
uint8_t DataLineWeight(int index);

} // namespace ravelpin
