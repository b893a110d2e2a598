#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ravelpin {

// The capacities of 2^12 to 2^24 bytes: the window offers the first five.
inline constexpr int kMinAddressLines = 12;
inline constexpr int kCapacityChoices = 5;

// The address lines of a chip of size bytes, 2^lines from kMinAddressLines
// to kMaxAddressLines; nothing for any other size.
std::optional<int> LinesForSize(uint64_t size);

// The name of a capacity of 2^lines bytes: "4Ko" ... "64Ko", "128Ko" ... "16Mo".
std::string CapacityName(int lines);

// Byte count of a capacity choice; any choice outside 0-3 gives 65536.
int32_t CapacityTable(int capacityChoice);

// How many address pins vary over the byte count of a capacity choice (12-16).
int VaryingAddressPins(int capacityChoice);

} // namespace ravelpin
