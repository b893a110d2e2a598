#pragma once

#include <string>
#include <string_view>

namespace ravelpin::cli {

inline constexpr int kMinLines = 12;
inline constexpr int kMaxLines = 24;

// The address line count (12-24) of a capacity written as the window names
// it ("4Ko" ... "64Ko", "128Ko" ... "16Mo", any case) or as a power of two in
// bytes, decimal or 0x hexadecimal. Throws CheckFailure otherwise.
int ParseCapacity(std::string_view text);

// The name of a capacity of 2^lines bytes: "32Ko", "1Mo".
std::string CapacityName(int lines);

} // namespace ravelpin::cli
