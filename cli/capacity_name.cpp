#include "capacity_name.h"

#include "cli/formats/text_case.h"

#include "remap/exception.h"
#include "remap/wiring/capacity_table.h"
#include "remap/wiring/line_weights.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string>

namespace ravelpin::cli {

namespace {

struct Unit {
    std::string_view suffix; // lower case
    int shift;
};

constexpr std::array<Unit, 10> kUnits{{
    {"", 0},
    {"o", 0},
    {"k", 10},
    {"ko", 10},
    {"kib", 10},
    {"kb", 10},
    {"m", 20},
    {"mo", 20},
    {"mib", 20},
    {"mb", 20},
}};

[[noreturn]] void Unknown(std::string_view text, const std::string& why)
{
    throw InputRefusal("capacité inconnue « " + std::string(text) + " » : " + why);
}

} // namespace

int ParseCapacity(std::string_view text)
{
    const std::string_view typed = Trimmed(text);
    const bool hex = typed.starts_with("0x") || typed.starts_with("0X");
    const char* first = typed.data() + (hex ? 2 : 0);
    const char* last = typed.data() + typed.size();
    uint64_t number = 0;
    const auto [end, error] = std::from_chars(first, last, number, hex ? 16 : 10);
    const std::string_view suffix(end, static_cast<size_t>(last - end));
    if ((suffix.ends_with("b") && !Lower(suffix).ends_with("ib")) || Lower(suffix).ends_with("bit"))
        Unknown(text, "« b » désigne des bits ; écrivez Ko, K ou KiB pour des octets");
    if (first != end && error == std::errc() && !(hex && !suffix.empty()))
        for (const Unit& unit : kUnits) {
            if (Lower(suffix) != unit.suffix || number > (uint64_t{1} << 32))
                continue;
            if (const auto lines = LinesForSize(number << unit.shift))
                return *lines;
        }
    Unknown(text, "256o, 512o, 1Ko à 64Ko, 128Ko à 16Mo (ou K, KiB, M, MiB), ou une puissance de "
                  "deux en octets");
}

} // namespace ravelpin::cli
