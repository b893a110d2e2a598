/*
 * Reads and writes the text form of a board's wiring. Reading has two stages: each line is first
 * sorted into width, memory heading, capacity or assignment; once the whole text is read, the
 * assignments are laid over an identity wiring, 8-bit in ReadWiringFile itself and 16-bit in
 * WordWiringOf. Assignments travel with their line numbers so that these late checks can still
 * name the line. The two WiringFileText functions write lines in an order and form the reader
 * takes, apart from "?" entries, which it refuses.
 */
#include "wiring_file.h"

#include "cli/capacity_name.h"
#include "text_case.h"
#include "wiring_entries.h"

#include "remap/records/record_lines.h"
#include "remap/wiring/capacity_table.h"
#include "remap/wiring/line_weights.h"

#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace ravelpin::cli {

namespace {

// One "pin = entry" line as parsed, before it is known whether the memory has that pin: the width
// and the capacity may come later in the file.
struct Assignment {
    char side; // 'A' or 'D'
    int pin;
    LineEntry entry;
    int memory; // -1 every memory, 0 the one on D0-D7, 1 the one on D8-D15
};

Assignment ParseAssignment(std::string_view text, int memory)
{
    const auto equals = text.find('=');
    const std::string_view left = Trimmed(text.substr(0, equals));
    // Clearing bit 0x20 turns an ASCII lower-case letter into its capital, so "a3" works; '?'
    // stands for an empty left side and leads to the refusal below.
    const char side = left.empty() ? '?' : static_cast<char>(left.front() & ~0x20);
    if (side != 'A' && side != 'D')
        throw InputRefusal("« " + std::string(left) +
                           " » n'est pas une broche A0 à A23 ou D0 à D15");
    // The bus width may not be read yet, so 16 data lines are allowed here; ReadWiringFile turns
    // D8 and above away later for an 8-bit memory.
    const int limit = side == 'A' ? kMaxAddressLines : 16;
    const int pin = ParseLine(left, side, limit);
    if (side == 'D' && memory >= 0)
        throw InputRefusal(std::string(left) + " : les lignes de données valent pour les deux "
                                               "mémoires, donnez-les avant [D0-D7]");
    if (equals != std::string_view::npos && Trimmed(text.substr(equals + 1)) == "?")
        throw InputRefusal(std::string(left) + " = ? : ligne inconnue, à compléter d'après la "
                                               "carte avant de convertir");
    // Relies on the '=' that the caller has checked for. Only the address side takes GND, VCC and
    // bank bits.
    return {side, pin, ParseEntry(text.substr(equals + 1), side, limit, side == 'A'), memory};
}

// The data width a line "16 bits" or "8 bits" gives.
std::optional<int> WidthLine(std::string_view line)
{
    const std::string text = Lower(line);
    if (text == "8 bits")
        return 8;
    if (text == "16 bits")
        return 16;
    return std::nullopt;
}

// A line "[D0-D7]" or "[D8-D15]" opening the address pins of one memory of a
// pair.
std::optional<int> MemoryLine(std::string_view line)
{
    const std::string text = Lower(line);
    if (text == "[d0-d7]")
        return 0;
    if (text == "[d8-d15]")
        return 1;
    return std::nullopt;
}

// Every pin given once in each memory's list.
void RefuseRepeats(const std::vector<std::pair<uint64_t, Assignment>>& assignments)
{
    // The memory is part of the key: A3 given for both memories and again under [D0-D7] is no
    // repeat but an override, which WordWiringOf applies.
    std::map<std::tuple<char, int, int>, uint64_t> first;
    for (const auto& [at, assignment] : assignments) {
        const auto [place, fresh] =
            first.try_emplace({assignment.side, assignment.memory, assignment.pin}, at);
        if (!fresh)
            RecordFailure(at, assignment.side + std::to_string(assignment.pin) +
                                  " déjà donnée ligne " + std::to_string(place->second));
    }
}

WordWiring WordWiringOf(int lines, const std::vector<std::pair<uint64_t, Assignment>>& assignments)
{
    // lines counts byte addresses and each word holds two bytes, so the memories have one line
    // fewer: 16 lines for the image give 15 here.
    if (lines - 1 < kMinAddressLines)
        throw InputRefusal("16 bits : la capacité est celle de l'image, 512o au moins");
    WordWiring wiring = IdentityWordWiring(lines - 1);
    wiring.chips.resize(2, wiring.chips[0]);
    // Shared entries go in first so that a memory's own entry replaces them: with A3 = A5 shared
    // and A3 = A6 under [D8-D15], memory 0 keeps A5 and memory 1 gets A6.
    for (const int memory : {-1, 0, 1})
        for (const auto& [at, assignment] : assignments) {
            if (assignment.memory != memory)
                continue;
            if (assignment.side == 'D') {
                // ParseAssignment refuses data lines after a heading, so these have memory -1 and
                // are set in the first pass.
                SetDataEntry(wiring, static_cast<size_t>(assignment.pin), assignment.entry);
                continue;
            }
            if (assignment.pin >= wiring.lines)
                RecordFailure(at, "A" + std::to_string(assignment.pin) + " : la mémoire n'a que "
                                  "les broches A0 à A" + std::to_string(wiring.lines - 1));
            if (assignment.entry.bank)
                RecordFailure(at, "A" + std::to_string(assignment.pin) +
                                      " : les bits de page ne vont encore qu'aux mémoires de 8 "
                                      "bits");
            for (const int chip : {0, 1})
                if (memory < 0 || memory == chip)
                    SetEntry(wiring.chips[static_cast<size_t>(chip)],
                             static_cast<size_t>(assignment.pin), assignment.entry);
        }
    // Two memories were set up whatever the file describes; the second is kept only if they are
    // wired apart.
    if (!wiring.WiredApart())
        wiring.chips.resize(1);
    return wiring;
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
    // Three bytes are kept for the dots. A byte of the form 10xxxxxx continues a UTF-8 character,
    // so the cut moves back to the byte that starts it: with "é" (C3 A9) and the cut on A9, both
    // bytes go.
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
    // The comment starts after 14 characters: "A3 = A7" has 7 and gets 7 spaces. A line of 14 or
    // more gets a single space.
    if (!note.empty())
        line +=
            std::string(line.size() < 14 ? 14 - line.size() : 1, ' ') + "# " + CommentText(note);
    return line + "\n";
}

} // namespace

BusWiring ReadWiringFile(std::string_view text)
{
    // As editors save it on Windows.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::optional<int> lines;
    std::optional<int> width;
    int memory = -1;
    uint64_t memoryAt = 0;
    std::vector<std::pair<uint64_t, Assignment>> assignments; // line number, assignment
    LineSplitter splitter([&](uint64_t number, std::string_view line) {
        line = Trimmed(line.substr(0, line.find('#')));
        if (line.empty())
            return true;
        try {
            if (const auto given = WidthLine(line)) {
                if (width)
                    throw InputRefusal("largeur donnée deux fois");
                width = given;
            } else if (const auto opened = MemoryLine(line)) {
                // A heading holds until the next one. Nothing sets memory back to -1, so entries
                // meant for both memories must stand before the first heading.
                memory = *opened;
                memoryAt = number;
            } else if (line.find('=') == std::string_view::npos) {
                int parsed = 0;
                try {
                    parsed = ParseCapacity(line).lines;
                } catch (const InputRefusal&) {
                    // A line without '=' may just as well be a mistyped assignment, so the message
                    // names both forms in place of ParseCapacity's own.
                    throw InputRefusal("« " + std::string(line) +
                                       " » n'est ni une capacité ni une ligne « A3 = A7 »");
                }
                if (lines)
                    throw InputRefusal("capacité donnée deux fois");
                lines = parsed;
            } else {
                assignments.emplace_back(number, ParseAssignment(line, memory));
            }
        } catch (const InputRefusal& failure) {
            // The refusals thrown above don't carry the file's line number; it is added here.
            RecordFailure(number, failure.Message());
        }
        return true;
    });
    splitter.Feed(text);
    splitter.End();
    if (!lines)
        throw InputRefusal("capacité manquante (256o à 16Mo)");
    RefuseRepeats(assignments);
    // Without a width line, width is empty and so not equal to 16: the file is read as 8-bit.
    if (width == 16)
        return WordWiringOf(*lines, assignments);
    // 0 means that no heading was met, which holds as long as line numbers start at 1.
    if (memoryAt != 0)
        RecordFailure(memoryAt, "les mémoires d'une paire sont sur un bus de 16 bits : ajoutez "
                                "une ligne « 16 bits »");

    // The identity is laid out for kMaxAddressLines, the limit ParseAssignment sets for pins,
    // before lines takes the capacity; the loop below doesn't refuse an address pin above that
    // capacity.
    BoardWiring wiring = IdentityWiring(kMaxAddressLines);
    wiring.lines = *lines;
    std::vector<std::pair<size_t, LineEntry>> address;
    for (const auto& [at, assignment] : assignments) {
        if (assignment.side == 'D' && assignment.pin >= 8)
            RecordFailure(at, "D" + std::to_string(assignment.pin) +
                                  " : une mémoire de 8 bits n'a que D0 à D7 ; pour un bus de 16 "
                                  "bits, ajoutez une ligne « 16 bits »");
        if (assignment.side == 'D' && assignment.entry.line >= 8)
            RecordFailure(at, "D" + std::to_string(assignment.entry.line) +
                                  " : une mémoire de 8 bits n'a que D0 à D7");
        // Address entries are gathered and set together, since bank bits can only be placed after
        // the others.
        if (assignment.side == 'A')
            address.emplace_back(static_cast<size_t>(assignment.pin), assignment.entry);
        else
            SetEntry(wiring, 'D', static_cast<size_t>(assignment.pin), assignment.entry);
    }
    SetAddressEntries(wiring, address);
    return wiring;
}

std::string WiringFileText(const BoardWiring& wiring, const WiringNotes& notes)
{
    // The mask keeps the pins below the capacity, 0x7FFF for 15 lines, so the note on banks
    // appears only when a pin written out below carries a bank bit.
    std::string text =
        "# Câblage Ravelpin\n"
        "# Ak = Ai : la broche d'adresse Ak de la mémoire reçoit la ligne Ai du "
        "microcontrôleur\n"
        "# Dj = Di : la ligne de données Dj du microcontrôleur lit la broche Di de "
        "la mémoire\n"
        "# /Ai, /Di : à travers un inverseur ; GND, VCC : broche tenue à 0 ou à 1\n" +
        (wiring.bankPins & ((uint32_t{1} << wiring.lines) - 1)
             ? "# Bn : le bit n du registre de pages ; l'image tient les banques l'une après "
               "l'autre, la banque b à b fois la fenêtre (" +
                   CapacityName(wiring.WindowLines()) + ")\n"
             : std::string()) +
        CapacityName(wiring.lines) + "\n";
    // notes.address may hold fewer notes than there are pins, or none, hence the test on its size;
    // the data notes are a fixed array.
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

std::string WiringFileText(const WordWiring& wiring, const WordWiringNotes& notes)
{
    // Here wiring.lines counts word addresses: 15 lines are 32768 words, and the capacity written
    // is that of 16 lines, from which WordWiringOf takes one off again.
    std::string text =
        "# Câblage Ravelpin, bus de 16 bits\n"
        "# la capacité est celle de l'image que voit le microcontrôleur : " +
        std::to_string(size_t{1} << wiring.lines) +
        " mots, d'une mémoire de 16 bits ou d'une paire de mémoires de 8 bits\n"
        "# Ak = Ai : la broche d'adresse Ak de la mémoire reçoit la ligne Ai du "
        "microcontrôleur (A0 choisit l'octet d'un mot et n'atteint aucune broche)\n"
        "# Dj = Di : la ligne de données Dj du microcontrôleur lit la broche Di (d'une paire, "
        "D0-D7 : la mémoire basse, D8-D15 : la haute)\n"
        "# /Ai, /Di : à travers un inverseur ; GND, VCC : broche tenue à 0 ou à 1\n" +
        CapacityName(wiring.lines + 1) + "\n16 bits\n";
    // Data lines must come before the headings, as ParseAssignment refuses them after one.
    for (size_t j = 0; j < wiring.data.size(); ++j)
        text += WiringLine('D', j,
                           notes.unknownData & (1u << j) ? "?"
                                                         : EntryText('D', DataEntryOf(wiring, j)),
                           notes.data[j]);
    for (size_t chip = 0; chip < wiring.chips.size(); ++chip) {
        // A single memory gets no heading, so its entries are read back as shared ones.
        if (wiring.chips.size() == 2)
            text += chip == 0 ? "[D0-D7]\n" : "[D8-D15]\n";
        const auto& paths = notes.address[chip];
        for (size_t k = 0; k < static_cast<size_t>(wiring.lines); ++k)
            text += WiringLine('A', k,
                               notes.unknownAddress[chip] & (uint32_t{1} << k)
                                   ? "?"
                                   : EntryText('A', EntryOf(wiring.chips[chip], k)),
                               k < paths.size() ? paths[k] : "");
    }
    return text;
}

} // namespace ravelpin::cli
