#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ravelpin {

// The capacities of 2^8 to 2^24 bytes, from small PROMs and the 2708 up; the
// window offers five, 4 KiB to 64 KiB.
inline constexpr int kMinAddressLines = 8;
inline constexpr int kCapacityChoices = 5;

// The address lines of a chip of size bytes, 2^lines from kMinAddressLines
// to kMaxAddressLines; nothing for any other size.
std::optional<int> LinesForSize(uint64_t size);

// The name of a capacity of 2^lines bytes: "256o", "512o", "1Ko" ... "64Ko",
// "128Ko" ... "16Mo".
std::string CapacityName(int lines);

// Byte count of a capacity choice; any choice outside 0-3 gives 65536.
int32_t CapacityTable(int capacityChoice);

// How many address pins vary over the byte count of a capacity choice (12-16).
int VaryingAddressPins(int capacityChoice);

} // namespace ravelpin
