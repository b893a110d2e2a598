/*
 * Words what an inference found: a wiring file followed by # lines on its uncertainties, and a
 * one-sentence doubt for the user. InferenceReport assembles the 8-bit text from the helpers above
 * it; WordInferenceReport does so for the two halves of a 16-bit bus, renumbering their lines
 * first. The doubt sentences also steer the command: for a decided wiring, an empty one gives
 * status 0 and any other gives 3.
 */
#include "inference_report.h"

#include "cli/formats/wiring_entries.h"
#include "cli/formats/wiring_file.h"

#include "remap/records/hex_text.h"

#include <algorithm>
#include <bit>

namespace ravelpin::cli {

namespace {

// Describes the runner-up for a line and what choosing it would cost. The unexplained count is
// added whenever it is present, even when it is 0.
std::string ChoiceNote(char prefix, const LineChoice& choice)
{
    std::string note = "sinon " + EntryText(prefix, {choice.line, choice.inverted}) + " : " +
                       (choice.changes == 0
                            ? std::string("aucun octet ne changerait")
                            : std::to_string(choice.changes) + " octets changeraient");
    if (choice.unexplained)
        note += ", " + std::to_string(*choice.unexplained) + " resteraient inexpliqués";
    return note;
}

// Gives one # line per group and nothing when there are no groups. Numbers are printed as given,
// so callers must already have them in the microcontroller's terms.
std::string GroupLines(char prefix, const std::vector<std::vector<int>>& groups)
{
    std::string text;
    for (const auto& group : groups)
        text += "# " + PinList(prefix, group) +
                " : indiscernables avec cette image ; tout choix entre elles programme "
                "la même mémoire\n";
    return text;
}

std::string StuckLines(const InferredWiring& found)
{
    std::string text;
    // The two masks are joined so that a pin present in both is told once. A lone pin leaves one
    // line for it, so only its inverter is in doubt; with several, the pairing is in doubt too.
    const std::vector<int> still = SetBits(found.stillPins | found.faults.stuckAddress);
    if (still.size() == 1) {
        text += "# broche A" + std::to_string(still.front()) +
                " de la mémoire bloquée : elle ne change rien à la relecture ; "
                "son inverseur reste incertain\n";
    } else if (!still.empty()) {
        // Which of them are stuck, and which line each receives, the
        // read-back cannot tell.
        std::vector<int> lines;
        for (int pin : still)
            lines.push_back(found.wiring.address[static_cast<size_t>(pin)]);
        // Sorted by line number, so that the list does not suggest which pin receives which line.
        std::sort(lines.begin(), lines.end());
        // A line the image does not depend on also leaves its pin without effect, so each free
        // line accounts for one still pin that need not be stuck. Three still pins and one free
        // line give 3 - 1 = 2 stuck; with no free line, all three are.
        const auto stuck = static_cast<int>(still.size()) - std::popcount(found.freeLines);
        text += "# broches " + PinList('A', still) + " de la mémoire : la relecture ne change ";
        if (stuck >= static_cast<int>(still.size()))
            text += "avec aucune, elles sont bloquées";
        else
            text += "avec aucune ; " +
                    (stuck == 1 ? std::string("l'une d'elles est bloquée")
                                : std::to_string(stuck) + " d'entre elles sont bloquées") +
                    ", les autres reçoivent des lignes dont l'image ne dépend pas";
        text += " ; les lignes " + PinList('A', lines) +
                " leur vont dans un ordre et avec des inverseurs incertains\n";
    }
    // wiring.data goes from the microcontroller's line to the memory's pin, so the line is found
    // by searching for the pin. The search has no bound: each stuck pin must appear in the wiring.
    // If data[2] is 5, stuck pin D5 is reported with D2 as the line that reads it.
    for (int pin : SetBits(found.faults.stuckData)) {
        size_t line = 0;
        while (found.wiring.data[line] != pin)
            ++line;
        text += "# broche D" + std::to_string(pin) + " de la mémoire bloquée à " +
                (found.faults.stuckDataHigh & (1u << pin) ? "1" : "0") + " ; D" +
                std::to_string(line) + " qui la lit, et son inverseur, restent incertains\n";
    }
    return text;
}

std::string HeldLines(const InferredWiring& found)
{
    std::string text;
    std::vector<int> alike;
    for (const HeldPin& held : found.heldPins) {
        const auto k = static_cast<size_t>(held.pin);
        const int entry = found.wiring.address[k];
        // Tested before the held level, because these pins may be ordinary lines. They are
        // gathered and told together after the loop, in the singular or the plural.
        if (held.lineAlike) {
            alike.push_back(held.pin);
            continue;
        }
        // When the read-back shows no level, both are offered along with a stuck pin. Otherwise
        // the tied level is named with the byte found in the unreachable half; the --fill advice
        // is left out for 0xFF and given for another value, such as 0x00.
        text += "# broche A" + std::to_string(held.pin) + " de la mémoire : ";
        if (held.eitherLevel)
            text += "la relecture ne change pas avec elle ; tenue à 0 ou à 1, la moitié de la "
                    "mémoire qu'elle rend inaccessible copiant l'autre (convertissez avec "
                    "--fill mirror), ou bloquée pendant la lecture";
        else
            text += std::string("tenue à ") + (entry == kTiedHigh ? "1 (VCC)" : "0 (GND)") +
                    " ; la moitié de la mémoire qu'elle rend inaccessible tient " +
                    ByteText(found.fill.value_or(0xFF)) +
                    (found.fill == UnreachableFill(0xFF)
                         ? std::string()
                         : " (convertissez avec --fill " + ByteText(*found.fill) + ")");
        text += "\n";
    }
    // Lines above the program: the read-back cannot tell them from pins
    // held where each line would be low, and for this image both burn alike.
    if (alike.size() == 1)
        text += "# broche A" + std::to_string(alike.front()) +
                " de la mémoire : ou tenue au niveau où sa ligne serait à 0 ; l'image n'a que "
                "du remplissage où cette ligne est à 1, et la relecture ne distingue pas une "
                "broche tenue d'une ligne\n";
    else if (!alike.empty())
        text += "# broches " + PinList('A', alike) +
                " de la mémoire : ou tenues chacune au niveau où sa ligne serait à 0 ; l'image "
                "n'a que du remplissage où l'une de ces lignes est à 1, et la relecture ne "
                "distingue pas une broche tenue d'une ligne\n";
    return text;
}

// size is the whole memory in bytes and serves only as the total in the sentence.
std::string FaultyBytes(const InferredWiring& found, size_t size)
{
    const ReadBackFaults& faults = found.faults;
    if (faults.differing == 0)
        return {};
    std::string text = "# " + std::to_string(faults.differing) + " octets sur " +
                       std::to_string(size) + " diffèrent de la relecture";
    // differing counts all the bytes that disagree, flipped those that stuck pins do not account
    // for. The second figure is given only when there are such pins: with 500 differing and 3
    // flipped, the stuck pins explain 497.
    if (faults.stuckAddress || faults.stuckData || found.stillPins)
        text += ", dont " + std::to_string(faults.flipped) + " hors des broches bloquées";
    text += " : mémoire ou support défectueux ?\n";
    // The list can be empty although bytes differ, and the heading is then left out.
    if (!faults.firstFlipped.empty()) {
        text += "# premiers octets fautifs :";
        for (const ByteDifference& difference : faults.firstFlipped)
            text += " " + AddressText(difference.address) + " (lu " + ByteText(difference.read) +
                    ", attendu " + ByteText(difference.expected) + ")";
        text += "\n";
    }
    return text;
}

} // namespace

// The notes go to WiringFileText, and the remaining findings are appended after the wiring, so the
// result is still the wiring file that the command writes.
std::string InferenceReport(const InferredWiring& found)
{
    WiringNotes notes;
    for (const LineChoice& choice : found.addressChoices)
        notes.address.push_back(ChoiceNote('A', choice));
    for (size_t j = 0; j < notes.data.size(); ++j)
        notes.data[j] = ChoiceNote('D', found.dataChoices[j]);
    std::string text = WiringFileText(found.wiring, notes);
    text += "# sinon : le choix le plus proche pour cette ligne, et les octets de la mémoire "
            "qu'il changerait\n";
    text += GroupLines('A', found.addressGroups) + GroupLines('D', found.dataGroups);
    for (int line : SetBits(found.freeLines))
        text += "# A" + std::to_string(line) +
                " : cette image n'en dépend pas ; avec ou sans inverseur, la mémoire est la "
                "même\n";
    // The memory holds two to the power of its address lines: 15 lines give 32768 bytes.
    return text + HeldLines(found) + StuckLines(found) + FaultyBytes(found, size_t{1} << found.wiring.lines);
}

// Gives the gravest doubt alone, so the order of the tests matters: a stuck pin hides faulty
// bytes, and those hide a mere ambiguity. An empty result means that nothing is in doubt.
std::string DoubtSummary(const InferredWiring& found)
{
    if (found.faults.stuckAddress || found.faults.stuckData || found.stillPins)
        return "des broches de la mémoire sont bloquées : le câblage reste incertain";
    // Stuck pins have already returned, so an undecided wiring is put down to the flipped bytes
    // here.
    if (!found.Decided())
        return std::to_string(found.faults.flipped) +
               " octets fautifs suffisent à rendre des lignes incertaines";
    if (found.faults.differing > 0)
        return "câblage trouvé, mais " + std::to_string(found.faults.differing) +
               " octets de la relecture ne s'expliquent pas";
    if (found.HeldInDoubt())
        return "câblage trouvé, mais la relecture ne dit pas à quel niveau des broches sont "
               "tenues";
    if (!found.Certain())
        return "câblage trouvé, mais cette image ne distingue pas toutes les lignes";
    return {};
}

// Each half is inferred as an 8-bit memory with its own numbering, so its groups and free lines
// are translated before being printed.
std::string WordInferenceReport(const InferredWordWiring& found)
{
    std::string text = WiringFileText(found.wiring);
    for (size_t h = 0; h < 2; ++h) {
        const InferredWiring& half = found.halves[h];
        // The half's lines in the microcontroller's terms: its byte address
        // lines, its data lines.
        std::vector<std::vector<int>> address;
        for (const auto& group : half.addressGroups) {
            address.emplace_back();
            for (int line : group)
                address.back().push_back(line + 1);
        }
        // Data bits go through found.lines, which gives the bus line behind each bit of this half.
        std::vector<std::vector<int>> data;
        for (const auto& group : half.dataGroups) {
            data.emplace_back();
            for (int bit : group)
                data.back().push_back(found.lines[h][static_cast<size_t>(bit)]);
        }
        std::string notes = GroupLines('A', address) + GroupLines('D', data);
        for (int line : SetBits(half.freeLines))
            notes += "# A" + std::to_string(line + 1) +
                     " : cette image n'en dépend pas ; avec ou sans inverseur, la mémoire est la "
                     "même\n";
        // A half's stuck or held pins are told by this summary alone, without the detailed lines
        // of the 8-bit report.
        if (const std::string doubt = DoubtSummary(half); !doubt.empty())
            notes += "# " + doubt + "\n";
        // The heading appears only above notes, so a half without doubts adds nothing.
        if (!notes.empty())
            text += std::string(h == 0 ? "# broches D0-D7 :\n" : "# broches D8-D15 :\n") + notes;
    }
    if (found.differing > 0)
        text += "# " + std::to_string(found.differing) +
                " octets des mémoires diffèrent de la relecture : mémoire ou support "
                "défectueux ?\n";
    return text;
}

// The first half in doubt speaks for both, D0-D7 before D8-D15; the report carries the doubts of
// each. The overall count of differing bytes is used only when neither half has one.
std::string WordDoubtSummary(const InferredWordWiring& found)
{
    for (const InferredWiring& half : found.halves)
        if (const std::string doubt = DoubtSummary(half); !doubt.empty())
            return doubt;
    if (found.differing > 0)
        return "câblage trouvé, mais " + std::to_string(found.differing) +
               " octets de la relecture ne s'expliquent pas";
    return {};
}

// Starts with a separator because it is appended to the refusal for an unexplained read-back; with
// no still pins it leaves that message unchanged.
std::string StillPinsNote(const InferredWiring& found)
{
    if (!found.stillPins)
        return {};
    return " ; la relecture ne change avec aucune des broches " +
           PinList('A', SetBits(found.stillPins)) + " de la mémoire : sont-elles bloquées ?";
}

} // namespace ravelpin::cli
