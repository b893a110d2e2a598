#pragma once

#include <cstdint>

namespace ravelpin {

// 2^index for an address line 0-15; throws std::out_of_range for any other index.
int32_t AddressLineWeight(int index);

// 2^index for a data line 0-7; throws std::out_of_range for any other index.
uint8_t DataLineWeight(int index);

} // namespace ravelpin
