#pragma once

#include <cstdint>
#include <string>

namespace ravelpin {

// An address as messages show it: "0x00ABCD".
std::string AddressText(uint64_t address);

// A byte as messages show it: "0x5A".
std::string ByteText(uint8_t byte);

} // namespace ravelpin
