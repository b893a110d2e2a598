/*
 * Reads the text of a wiring file into a BoardWiring and writes such a text back from one. The
 * reader goes line by line, drops what follows a '#', and takes the rest as either the capacity or
 * an assignment with '='. Assignments are held back with their line numbers and applied over
 * IdentityWiring only after the whole text is read, so the capacity may stand anywhere in the
 * file. A failure on a line leaves as a CheckFailure that names the line.
 */
#include "wiring_file.h"

#include "capacity_name.h"
#include "cli_errors.h"
#include "text_case.h"

#include <optional>
#include <utility>
#include <vector>

namespace ravelpin::cli {

namespace {

// Puts pin on line within one side; both numbers belong to the same letter, as in "A3 = A7".
struct Assignment {
    char side; // 'A' or 'D'
    int pin;
    int line;
};

// Needs a text that holds '=', which ReadWiringFile checks first: without one, equals + 1 would
// wrap to 0 and the whole text would be read as the right side too.
Assignment ParseAssignment(std::string_view text)
{
    const auto equals = text.find('=');
    const std::string_view left = Trimmed(text.substr(0, equals));
    // Clearing bit 0x20 turns 'a' (0x61) into 'A' (0x41), so both cases are accepted; an empty
    // left side becomes '?' and is refused below.
    const char side = left.empty() ? '?' : static_cast<char>(left.front() & ~0x20);
    if (side != 'A' && side != 'D')
        throw CheckFailure("« " + std::string(left) +
                           " » n'est pas une broche A0 à A23 ou D0 à D7");
    // Address pins are held to kMaxLines, not to the file's own capacity, which may not have been
    // read yet.
    const int limit = side == 'A' ? kMaxLines : 8;
    return {side, ParseLine(left, side, limit), ParseLine(text.substr(equals + 1), side, limit)};
}

} // namespace

BoardWiring ReadWiringFile(std::string_view text)
{
    std::optional<int> lines;
    std::vector<std::pair<int, Assignment>> assignments; // line number, assignment
    int number = 0;
    size_t start = 0;
    // The <= gives the text after the last '\n' its own pass, even when empty; start then becomes
    // size + 1 and the loop ends.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        line = Trimmed(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        try {
            if (line.find('=') == std::string_view::npos) {
                int parsed = 0;
                try {
                    parsed = ParseCapacity(line);
                } catch (const CheckFailure&) {
                    throw CheckFailure("« " + std::string(line) +
                                       " » n'est ni une capacité ni une ligne « A3 = A7 »");
                }
                if (lines)
                    throw CheckFailure("capacité donnée deux fois");
                lines = parsed;
            } else {
                assignments.emplace_back(number, ParseAssignment(line));
            }
        } catch (const CheckFailure& failure) {
            // Adds the line number to whatever the line failed with, the repeated capacity
            // included.
            throw CheckFailure("fichier de câblage, ligne " + std::to_string(number) + " : " +
                               failure.Message());
        }
    }
    if (!lines)
        throw CheckFailure("fichier de câblage : capacité manquante (4Ko à 16Mo)");

    BoardWiring wiring = IdentityWiring(kMaxLines);
    wiring.lines = *lines;
    // The line on which each pin was given, with 0 for not yet: real line numbers start at 1.
    std::vector<int> addressSetAt(static_cast<size_t>(kMaxLines), 0);
    std::vector<int> dataSetAt(8, 0);
    for (const auto& [at, assignment] : assignments) {
        auto& setAt = assignment.side == 'A' ? addressSetAt : dataSetAt;
        auto& first = setAt[static_cast<size_t>(assignment.pin)];
        if (first != 0)
            throw CheckFailure("fichier de câblage, ligne " + std::to_string(at) + " : " +
                               assignment.side + std::to_string(assignment.pin) +
                               " déjà donnée ligne " + std::to_string(first));
        // Remembered for the message about a later repeat; a pin that is not named keeps its value
        // from IdentityWiring.
        first = at;
        if (assignment.side == 'A')
            wiring.address[static_cast<size_t>(assignment.pin)] = assignment.line;
        else
            wiring.data[static_cast<size_t>(assignment.pin)] = assignment.line;
    }
    return wiring;
}

std::string WiringFileText(const BoardWiring& wiring)
{
    std::string text = "# Câblage Ravelpin\n"
                       "# Ak = Ai : la broche d'adresse Ak de la mémoire reçoit la ligne Ai du "
                       "microcontrôleur\n"
                       "# Dj = Di : la ligne de données Dj du microcontrôleur lit la broche Di de "
                       "la mémoire\n" +
                       CapacityName(wiring.lines) + "\n";
    // Only the address pins within the capacity are written, while every data line is.
    for (int k = 0; k < wiring.lines; ++k)
        text += "A" + std::to_string(k) + " = A" +
                std::to_string(wiring.address[static_cast<size_t>(k)]) + "\n";
    for (size_t j = 0; j < wiring.data.size(); ++j)
        text += "D" + std::to_string(j) + " = D" + std::to_string(wiring.data[j]) + "\n";
    return text;
}

} // namespace ravelpin::cli
