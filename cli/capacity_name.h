#pragma once

#include <string_view>

namespace ravelpin::cli {

// The address line count (12-24) of a capacity as users write it: as the
// window names it ("32Ko", "1Mo"), with the suffixes K, KB, KiB, M, MB, MiB
// ("32K", "1MiB"), or as a power of two in bytes, decimal or 0x hexadecimal;
// case is ignored, but "Kb" and "Mb" (kilobits, megabits) are refused.
// Throws InputRefusal otherwise.
int ParseCapacity(std::string_view text);

} // namespace ravelpin::cli
