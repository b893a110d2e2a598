/*
 * Reads one typed capacity, trying it first as a number with a unit, then as a part number looked
 * up among known chips. Both ways take their address lines from LinesForSize; a size leaves the
 * width at 0, a chip brings its own. Text that fits neither ends in a thrown refusal.
 */
#include "capacity_name.h"

#include "cli/formats/text_case.h"

#include "remap/exception.h"
#include "remap/wiring/capacity_table.h"
#include "remap/wiring/chip_catalogue.h"
#include "remap/wiring/line_weights.h"

#include <algorithm>
#include <array>
#include <cctype>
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

Capacity ChipCapacity(std::string_view text, const ChipFamily& chip)
{
    const auto lines = LinesForSize(chip.capacity);
    if (!lines)
        throw InputRefusal("« " + std::string(text) + " » : capacité hors de 256o à 16Mo");
    return {*lines, chip.width};
}

} // namespace

Capacity ParseCapacity(std::string_view text)
{
    const std::string_view typed = Trimmed(text);
    const bool hex = typed.starts_with("0x") || typed.starts_with("0X");
    const char* first = typed.data() + (hex ? 2 : 0);
    const char* last = typed.data() + typed.size();
    uint64_t number = 0;
    // end stops at the first character that is no digit: "32Ko" gives 32 and the suffix "Ko",
    // while "M27C256B" gives no number and is all suffix.
    const auto [end, error] = std::from_chars(first, last, number, hex ? 16 : 10);
    const std::string_view suffix(end, static_cast<size_t>(last - end));
    const std::string unit = Lower(suffix);
    const bool sized = first != end && error == std::errc();
    // The case of the last letter is what tells bytes from bits, hence the look at suffix and not
    // at the lowered unit: "32KB" passes, "32Kb" and "256Kbit" are refused.
    if (sized && (unit == "b" || unit == "kb" || unit == "mb" || unit.ends_with("bit")) &&
        !suffix.ends_with("B"))
        Unknown(text, "« b » désigne des bits ; écrivez Ko, K ou KiB pour des octets");
    const bool isUnit = std::any_of(kUnits.begin(), kUnits.end(),
                                    [&](const Unit& known) { return known.suffix == unit; });
    if (sized && isUnit && !(hex && !suffix.empty()))
        for (const Unit& known : kUnits) {
            // The bound keeps the shift from overflowing: 2^32 shifted by 20 is 2^52. "32Ko" gives
            // 32 << 10 = 32768, which is 2^15 and so 15 lines.
            if (unit != known.suffix || number > (uint64_t{1} << 32))
                continue;
            if (const auto lines = LinesForSize(number << known.shift))
                return {*lines, 0};
        }
    // Part numbers such as 2716 or 27256 read as byte counts that are no
    // capacity.
    if (!isUnit || unit.empty()) {
        if (const auto chip = FindChip(typed))
            return ChipCapacity(text, *chip);
        // A letter and two digits make the text look like a part number, so near names help. "3Ko"
        // does not come here, its unit being known, and gets the general message.
        if (std::any_of(typed.begin(), typed.end(),
                        [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }) &&
            std::count_if(typed.begin(), typed.end(),
                          [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) >= 2) {
            std::string nearest;
            for (const std::string& name : NearestChips(typed, 3))
                nearest += (nearest.empty() ? "" : ", ") + name;
            Unknown(text, "mémoire inconnue ; les plus proches : " + nearest +
                              " ; sinon, donnez sa capacité (32Ko, 1Mo)");
        }
    }
    Unknown(text, "256o, 512o, 1Ko à 64Ko, 128Ko à 16Mo (ou K, KiB, M, MiB), une puissance de "
                  "deux en octets ou une référence de mémoire (27C256)");
}

} // namespace ravelpin::cli
