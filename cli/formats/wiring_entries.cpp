#include "wiring_entries.h"

#include "text_case.h"

#include "remap/exception.h"
#include "remap/wiring/board_wiring.h"

#include <charconv>
#include <string>

namespace ravelpin::cli {

int ParseLine(std::string_view token, char prefix, int limit)
{
    const std::string_view text = Trimmed(token);
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == prefix || digits.front() == prefix + ('a' - 'A')))
        digits.remove_prefix(1);
    int line = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), line);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        line < 0 || line >= limit)
        throw InputRefusal("ligne inconnue « " + std::string(text) + " » : " + prefix + "0 à " +
                           prefix + std::to_string(limit - 1) + " attendu");
    return line;
}

LineEntry ParseEntry(std::string_view token, char prefix, int limit, bool levels)
{
    std::string_view text = Trimmed(token);
    if (levels && Lower(text) == "gnd")
        return {kTiedLow, false};
    if (levels && Lower(text) == "vcc")
        return {kTiedHigh, false};
    const bool inverted = text.starts_with('/');
    if (inverted)
        text.remove_prefix(1);
    return {ParseLine(text, prefix, limit), inverted};
}

std::vector<LineEntry> ParseEntryList(std::string_view text, char prefix, int limit, bool levels)
{
    std::vector<LineEntry> entries;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        entries.push_back(ParseEntry(text.substr(start, comma - start), prefix, limit, levels));
        if (comma == std::string_view::npos)
            return entries;
        start = comma + 1;
    }
}

std::string EntryText(char prefix, const LineEntry& entry)
{
    if (entry.line == kTiedLow)
        return "GND";
    if (entry.line == kTiedHigh)
        return "VCC";
    return (entry.inverted ? "/" : "") + std::string(1, prefix) + std::to_string(entry.line);
}

void SetEntry(BoardWiring& wiring, char side, size_t index, const LineEntry& entry)
{
    if (side == 'A') {
        wiring.address.at(index) = entry.line;
        wiring.SetAddressInverted(index, entry.inverted);
    } else {
        wiring.data.at(index) = entry.line;
        wiring.SetDataInverted(index, entry.inverted);
    }
}

LineEntry EntryOf(const BoardWiring& wiring, char side, size_t index)
{
    if (side == 'A')
        return {wiring.address.at(index), wiring.AddressInverted(index)};
    return {wiring.data.at(index), wiring.DataInverted(index)};
}

void SetEntry(ChipAddress& chip, size_t index, const LineEntry& entry)
{
    chip.address.at(index) = entry.line;
    const uint32_t bit = uint32_t{1} << index;
    chip.inverted = entry.inverted ? chip.inverted | bit : chip.inverted & ~bit;
}

LineEntry EntryOf(const ChipAddress& chip, size_t index)
{
    return {chip.address.at(index), ((chip.inverted >> index) & 1u) != 0};
}

void SetDataEntry(WordWiring& wiring, size_t index, const LineEntry& entry)
{
    wiring.data.at(index) = entry.line;
    const auto bit = static_cast<uint16_t>(1u << index);
    wiring.dataInverted =
        static_cast<uint16_t>(entry.inverted ? wiring.dataInverted | bit : wiring.dataInverted & ~bit);
}

LineEntry DataEntryOf(const WordWiring& wiring, size_t index)
{
    return {wiring.data.at(index), ((wiring.dataInverted >> index) & 1u) != 0};
}

} // namespace ravelpin::cli
