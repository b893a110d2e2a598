/*
 * Turns the text of wiring entries into LineEntry values and back, and moves those values in and
 * out of the wiring structures. ParseEntryList splits a list, ParseEntry recognises levels,
 * inverters and bank bits, and ParseLine checks the number; EntryText goes the other way. Bank
 * bits depend on the window, so they are placed through SetAddressEntries and not one by one.
 */
#include "wiring_entries.h"

#include "text_case.h"

#include "remap/exception.h"
#include "remap/wiring/board_wiring.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace ravelpin::cli {

int ParseLine(std::string_view token, char prefix, int limit)
{
    const std::string_view text = Trimmed(token);
    std::string_view digits = text;
    // The prefix is optional and may be in lower case: "A7", "a7" and "7" all give 7.
    if (!digits.empty() && (digits.front() == prefix || digits.front() == prefix + ('a' - 'A')))
        digits.remove_prefix(1);
    int line = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), line);
    // from_chars stops at the first character it can't use, so end must be the end of the text, or
    // "7x" would pass as 7. It accepts a minus sign, hence the test for line < 0.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        line < 0 || line >= limit)
        throw InputRefusal("ligne inconnue « " + std::string(text) + " » : " + prefix + "0 à " +
                           prefix + std::to_string(limit - 1) + " attendu");
    return line;
}

LineEntry ParseEntry(std::string_view token, char prefix, int limit, bool levels)
{
    std::string_view text = Trimmed(token);
    // Levels are tested before the slash is taken off, so "/GND" is refused as a line and not read
    // as an inverted level.
    if (levels && Lower(text) == "gnd")
        return {kTiedLow, false};
    if (levels && Lower(text) == "vcc")
        return {kTiedHigh, false};
    const bool inverted = text.starts_with('/');
    if (inverted)
        text.remove_prefix(1);
    if (levels && !text.empty() && (text.front() == 'B' || text.front() == 'b'))
        return {ParseLine(text, 'B', limit), inverted, true};
    return {ParseLine(text, prefix, limit), inverted};
}

std::vector<LineEntry> ParseEntryList(std::string_view text, char prefix, int limit, bool levels)
{
    std::vector<LineEntry> entries;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // Without a further comma, the length is so large that substr takes the rest. An empty
        // item, as in "A0,,A2", reaches ParseLine and is refused; so does an empty list.
        entries.push_back(ParseEntry(text.substr(start, comma - start), prefix, limit, levels));
        if (comma == std::string_view::npos)
            return entries;
        start = comma + 1;
    }
}

std::string EntryText(char prefix, const LineEntry& entry)
{
    // For a tied pin the line is a marker, not a number to print, and its inverted flag is not
    // written.
    if (entry.line == kTiedLow)
        return "GND";
    if (entry.line == kTiedHigh)
        return "VCC";
    return (entry.inverted ? "/" : "") + std::string(1, entry.bank ? 'B' : prefix) +
           std::to_string(entry.line);
}

void SetEntry(BoardWiring& wiring, char side, size_t index, const LineEntry& entry)
{
    if (entry.bank)
        throw std::logic_error("a bank bit is placed with the other entries");
    if (side == 'A') {
        wiring.address.at(index) = entry.line;
        wiring.SetAddressInverted(index, entry.inverted);
        // The pin may have carried a bank bit until now; left set, this bit would make EntryOf
        // read the line as one.
        wiring.bankPins &= ~(uint32_t{1} << index);
    } else {
        wiring.data.at(index) = entry.line;
        wiring.SetDataInverted(index, entry.inverted);
    }
}

void SetAddressEntries(BoardWiring& wiring, const std::vector<std::pair<size_t, LineEntry>>& entries)
{
    std::vector<BankBit> banks;
    for (const auto& [pin, entry] : entries) {
        if (entry.bank)
            banks.push_back({pin, entry.line, entry.inverted});
        else
            SetEntry(wiring, 'A', pin, entry);
    }
    PlaceBankBits(wiring, banks);
    // The banks one after another fill the image, which is the chip's size.
    const int window = wiring.WindowLines();
    for (const BankBit& bank : banks)
        if (bank.pin < static_cast<size_t>(wiring.lines) && window + bank.bit >= wiring.lines)
            throw InputRefusal(
                "A" + std::to_string(bank.pin) + " = B" + std::to_string(bank.bit) +
                " : la fenêtre du microcontrôleur (lignes A0 à A" + std::to_string(window - 1) +
                (window >= wiring.lines ? ") couvre déjà toute la capacité"
                                        : ") laisse place aux bits de page B0 à B" +
                                              std::to_string(wiring.lines - window - 1) +
                                              " dans cette capacité"));
}

LineEntry EntryOf(const BoardWiring& wiring, char side, size_t index)
{
    // A bank pin stores an image line, window included; taking the window off gives the bit back,
    // so 16 with a window of 15 reads as B1.
    if (side == 'A' && ((wiring.bankPins >> index) & 1u))
        return {wiring.address.at(index) - wiring.WindowLines(), wiring.AddressInverted(index),
                true};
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
