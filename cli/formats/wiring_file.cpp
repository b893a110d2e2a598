#include "wiring_file.h"

#include "cli/capacity_name.h"
#include "text_case.h"
#include "wiring_entries.h"

#include "remap/records/record_lines.h"
#include "remap/wiring/capacity_table.h"
#include "remap/wiring/line_weights.h"

#include <optional>
#include <utility>
#include <vector>

namespace ravelpin::cli {

namespace {

struct Assignment {
    char side; // 'A' or 'D'
    int pin;
    LineEntry entry;
};

Assignment ParseAssignment(std::string_view text)
{
    const auto equals = text.find('=');
    const std::string_view left = Trimmed(text.substr(0, equals));
    const char side = left.empty() ? '?' : static_cast<char>(left.front() & ~0x20);
    if (side != 'A' && side != 'D')
        throw InputRefusal("« " + std::string(left) +
                           " » n'est pas une broche A0 à A23 ou D0 à D7");
    const int limit = side == 'A' ? kMaxAddressLines : 8;
    const int pin = ParseLine(left, side, limit);
    if (equals != std::string_view::npos && Trimmed(text.substr(equals + 1)) == "?")
        throw InputRefusal(std::string(left) + " = ? : ligne inconnue, à compléter d'après la "
                                               "carte avant de convertir");
    return {side, pin, ParseEntry(text.substr(equals + 1), side, limit, side == 'A')};
}

// A comment's longest text, so that its line stays within what the reader
// takes.
constexpr size_t kMaxNote = kMaxRecordLine - 64;

// A note as a comment can carry it: a control byte would end the line or the
// text (0x1A) when read back, so it is written as \xHH; a note too long for a
// line is cut, short of a character's middle, and ends in "...".
std::string CommentText(std::string_view note)
{
    std::string text;
    for (const char c : note) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            text += "\\x";
            AppendHexByte(text, byte);
        } else {
            text += c;
        }
    }
    if (text.size() <= kMaxNote)
        return text;
    size_t cut = kMaxNote - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut) + "...";
}

// "A3 = /A7", and its comment in a column of its own.
std::string WiringLine(char prefix, size_t number, const std::string& entry,
                       const std::string& note)
{
    std::string line = prefix + std::to_string(number) + " = " + entry;
    if (!note.empty())
        line +=
            std::string(line.size() < 14 ? 14 - line.size() : 1, ' ') + "# " + CommentText(note);
    return line + "\n";
}

} // namespace

BoardWiring ReadWiringFile(std::string_view text)
{
    // As editors save it on Windows.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::optional<int> lines;
    std::vector<std::pair<uint64_t, Assignment>> assignments; // line number, assignment
    LineSplitter splitter([&](uint64_t number, std::string_view line) {
        line = Trimmed(line.substr(0, line.find('#')));
        if (line.empty())
            return true;
        try {
            if (line.find('=') == std::string_view::npos) {
                int parsed = 0;
                try {
                    parsed = ParseCapacity(line);
                } catch (const InputRefusal&) {
                    throw InputRefusal("« " + std::string(line) +
                                       " » n'est ni une capacité ni une ligne « A3 = A7 »");
                }
                if (lines)
                    throw InputRefusal("capacité donnée deux fois");
                lines = parsed;
            } else {
                assignments.emplace_back(number, ParseAssignment(line));
            }
        } catch (const InputRefusal& failure) {
            RecordFailure(number, failure.Message());
        }
        return true;
    });
    splitter.Feed(text);
    splitter.End();
    if (!lines)
        throw InputRefusal("capacité manquante (256o à 16Mo)");

    BoardWiring wiring = IdentityWiring(kMaxAddressLines);
    wiring.lines = *lines;
    std::vector<uint64_t> addressSetAt(static_cast<size_t>(kMaxAddressLines), 0);
    std::vector<uint64_t> dataSetAt(8, 0);
    for (const auto& [at, assignment] : assignments) {
        auto& setAt = assignment.side == 'A' ? addressSetAt : dataSetAt;
        auto& first = setAt[static_cast<size_t>(assignment.pin)];
        if (first != 0)
            RecordFailure(at, assignment.side + std::to_string(assignment.pin) +
                                  " déjà donnée ligne " + std::to_string(first));
        first = at;
        SetEntry(wiring, assignment.side, static_cast<size_t>(assignment.pin), assignment.entry);
    }
    return wiring;
}

std::string WiringFileText(const BoardWiring& wiring, const WiringNotes& notes)
{
    std::string text =
        "# Câblage Ravelpin\n"
        "# Ak = Ai : la broche d'adresse Ak de la mémoire reçoit la ligne Ai du "
        "microcontrôleur\n"
        "# Dj = Di : la ligne de données Dj du microcontrôleur lit la broche Di de "
        "la mémoire\n"
        "# /Ai, /Di : à travers un inverseur ; GND, VCC : broche tenue à 0 ou à 1\n" +
        CapacityName(wiring.lines) + "\n";
    for (size_t k = 0; k < static_cast<size_t>(wiring.lines); ++k)
        text += WiringLine('A', k,
                           notes.unknownAddress & (uint32_t{1} << k)
                               ? "?"
                               : EntryText('A', EntryOf(wiring, 'A', k)),
                           k < notes.address.size() ? notes.address[k] : "");
    for (size_t j = 0; j < wiring.data.size(); ++j)
        text += WiringLine('D', j,
                           notes.unknownData & (1u << j) ? "?"
                                                         : EntryText('D', EntryOf(wiring, 'D', j)),
                           notes.data[j]);
    return text;
}

} // namespace ravelpin::cli
