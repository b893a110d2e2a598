/*
 * Formats numbers for messages; the widths are minimums, so 0x5 gives 0x000005 and a longer
 * address keeps every digit.
 */
#include "hex_text.h"

#include <cstdio>

namespace ravelpin {

std::string AddressText(uint64_t address)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%06llX", static_cast<unsigned long long>(address));
    return text;
}

std::string ByteText(uint8_t byte)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

} // namespace ravelpin
