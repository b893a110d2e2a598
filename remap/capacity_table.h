#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace ravelpin {

// Item texts of the capacity selector, by capacity choice.
inline constexpr std::array<std::string_view, 5> kCapacityItems{"4Ko", "8Ko", "16Ko", "32Ko",
                                                                "64Ko"};

// Byte count of a capacity choice; any choice outside 0-3 gives 65536.
int32_t CapacityTable(int capacityChoice);

// How many address pins vary over the byte count of a capacity choice (12-16).
int VaryingAddressPins(int capacityChoice);

} // namespace ravelpin
