#include "capacity_name.h"

#include "cli_errors.h"
#include "text_case.h"

#include <charconv>
#include <cstdint>

namespace ravelpin::cli {

namespace {

int LinesOfBytes(uint64_t bytes)
{
    for (int lines = kMinLines; lines <= kMaxLines; ++lines)
        if (bytes == uint64_t{1} << lines)
            return lines;
    return 0;
}

} // namespace

std::string CapacityName(int lines)
{
    return lines >= 20 ? std::to_string(1 << (lines - 20)) + "Mo"
                       : std::to_string(1 << (lines - 10)) + "Ko";
}

int ParseCapacity(std::string_view text)
{
    const std::string lower = Lower(text);
    for (int lines = kMinLines; lines <= kMaxLines; ++lines)
        if (lower == Lower(CapacityName(lines)))
            return lines;

    uint64_t bytes = 0;
    const bool hex = lower.starts_with("0x");
    const char* first = lower.data() + (hex ? 2 : 0);
    const char* last = lower.data() + lower.size();
    const auto [end, error] = std::from_chars(first, last, bytes, hex ? 16 : 10);
    if (first != last && error == std::errc() && end == last)
        if (const int lines = LinesOfBytes(bytes))
            return lines;
    throw CheckFailure("capacité inconnue « " + std::string(text) +
                       " » : 4Ko à 64Ko, 128Ko à 16Mo, ou une puissance de deux en octets");
}

} // namespace ravelpin::cli
