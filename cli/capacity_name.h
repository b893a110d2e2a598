#pragma once

#include <string_view>

namespace ravelpin::cli {

// A capacity in bytes, 2^lines, and the data width of the memory it names:
// 8 or 16, or 0 where either may be (a size alone, or a part whose BYTE pin
// chooses).
struct Capacity {
    int lines = 0;
    int width = 0;
};

// A capacity as users write it: as the window names it ("32Ko", "1Mo",
// "256o"), with the suffixes K, KB, KiB, M, MB, MiB ("32K", "1MiB"), as a
// power of two in bytes, decimal or 0x hexadecimal, or as the part number
// printed on the chip ("M27C256B-12F1", "27C1024"); case is ignored, but "Kb"
// and "Mb" (kilobits, megabits) are refused. An unknown part is refused with
// the nearest known names. Throws InputRefusal otherwise.
Capacity ParseCapacity(std::string_view text);

} // namespace ravelpin::cli
