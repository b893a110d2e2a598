/*
 * Looks up memory families by the part number printed on a chip. The catalogue text is parsed on
 * first use and then shared by both searches. Each search first reduces the part number with Core:
 * FindChip then wants a family name inside it, while NearestChips ranks all the families by edit
 * distance, which suits a number that fits none.
 */
#include "chip_catalogue.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

namespace ravelpin {

extern const char* const kChipList;

namespace {

uint64_t Capacity(const std::string& text)
{
    // With no unit this is npos, and the substr below then takes the whole text. "32K" splits into
    // 32 and "K", giving 32768.
    const size_t digits = text.find_first_not_of("0123456789");
    const uint64_t number = std::stoull(text.substr(0, digits));
    const std::string unit = digits == std::string::npos ? "" : text.substr(digits);
    if (unit.empty())
        return number;
    if (unit == "K")
        return number << 10;
    if (unit == "M")
        return number << 20;
    throw std::logic_error("chip catalogue: capacity " + text);
}

std::vector<ChipFamily> ReadCatalogue()
{
    std::vector<ChipFamily> families;
    std::istringstream list(kChipList);
    std::string line;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        ChipFamily family;
        std::string width;
        std::string capacity;
        if (!(fields >> family.name >> family.pins >> width >> capacity))
            throw std::logic_error("chip catalogue: " + line);
        // "8/16" is tested first because stoi would stop at the slash and return 8.
        family.width = width == "8/16" ? 0 : std::stoi(width);
        family.capacity = Capacity(capacity);
        families.push_back(std::move(family));
    }
    return families;
}

std::string Upper(std::string_view text)
{
    std::string upper;
    for (char c : text)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// True for empty text, so a part number with no maker's letters is accepted.
bool Letters(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

// The part number without what follows a dash, in capitals, spaces out.
std::string Core(std::string_view part)
{
    std::string core = Upper(part.substr(0, part.find('-')));
    std::erase_if(core, [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
    return core;
}

// Counts the insertions, deletions and substitutions between two texts while keeping a single row
// of the table. "27C25" is at distance 1 from "27C256".
size_t EditDistance(std::string_view first, std::string_view second)
{
    std::vector<size_t> row(second.size() + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= first.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= second.size(); ++j) {
            // Saved before it is overwritten: the next column needs it as its diagonal, the
            // distance with one character less on both sides.
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1,
                               diagonal + (first[i - 1] == second[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

} // namespace

const std::vector<ChipFamily>& ChipFamilies()
{
    // Parsed once, so the reference stays valid between calls. If parsing throws, nothing is kept
    // and the next call tries again.
    static const std::vector<ChipFamily> families = ReadCatalogue();
    return families;
}

std::optional<ChipFamily> FindChip(std::string_view part)
{
    const std::string core = Core(part);
    std::optional<ChipFamily> found;
    for (const ChipFamily& family : ChipFamilies()) {
        // The maker's letters before the family, a revision's after it.
        for (size_t at = core.find(family.name); at != std::string::npos;
             at = core.find(family.name, at + 1)) {
            const std::string_view maker(core.data(), at);
            const std::string_view after = std::string_view(core).substr(at + family.name.size());
            // A digit right after the name means another part, so it is refused. In M27C256B the
            // name 27C256 leaves "M" before and "B" after. The longest fitting name wins, and the
            // earlier family on equal length.
            if (Letters(maker) && (after.empty() || std::isalpha(static_cast<unsigned char>(after[0]))) &&
                (!found || family.name.size() > found->name.size()))
                found = family;
        }
    }
    return found;
}

std::vector<std::string> NearestChips(std::string_view part, size_t count)
{
    const std::string core = Core(part);
    // The maker's letters do not count against a name.
    const size_t digit = core.find_first_of("0123456789");
    const std::string_view typed =
        digit == std::string::npos ? std::string_view(core) : std::string_view(core).substr(digit);
    std::vector<std::pair<size_t, std::string>> ranked;
    for (const ChipFamily& family : ChipFamilies())
        ranked.emplace_back(EditDistance(typed, family.name), family.name);
    // A stable sort leaves families at equal distance in catalogue order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& first, const auto& second) { return first.first < second.first; });
    std::vector<std::string> nearest;
    for (size_t n = 0; n < std::min(count, ranked.size()); ++n)
        nearest.push_back(ranked[n].second);
    return nearest;
}

} // namespace ravelpin
