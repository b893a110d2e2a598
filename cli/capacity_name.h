#pragma once

#include <string_view>

namespace ravelpin::cli {

// The address line count (8-24) of a capacity as users write it: as the
// window names it ("32Ko", "1Mo", "256o"), with the suffixes K, KB, KiB, M,
// MB, MiB ("32K", "1MiB"), as a power of two in bytes, decimal or 0x
// hexadecimal, or as the part number printed on the chip ("M27C256B-12F1");
// case is ignored, but "Kb" and "Mb" (kilobits, megabits) are refused, and
// so are 16-bit parts for now. An unknown part is refused with the nearest
// known names. Throws InputRefusal otherwise.
int ParseCapacity(std::string_view text);

} // namespace ravelpin::cli
