/*
 * Decides whether a wiring can be used and words the refusal, where empty text means accepted. A
 * scramble only has to stay inside the image, so PinsReadingOutside adds up line weights and
 * repeated lines may pass. A descramble and a 16-bit wiring need distinct lines within range,
 * which SideProblems checks for the address side and the data side in turn. Problems are gathered
 * before being joined, so the user sees all of them at once.
 */
#include "wiring_checks.h"

#include "board_wiring.h"
#include "line_weights.h"

#include <span>

namespace ravelpin {

namespace {

// Clauses for one side: entries above the range, and values given twice.
// Pins held at a level take no line.
// Values run from first to first + entries.size() - 1.
void SideProblems(std::span<const int> entries, char prefix, const char* entryKind,
                  const char* valueKind, std::vector<std::string>& problems, int first = 0)
{
    const auto size = static_cast<int>(entries.size());
    for (int k = 0; k < size; ++k)
        if (entries[static_cast<size_t>(k)] >= first + size)
            problems.push_back(std::string("la ") + entryKind + " " + prefix + std::to_string(k) +
                               " est reliée à la " + valueKind + " " + prefix +
                               std::to_string(entries[static_cast<size_t>(k)]) +
                               ", au-delà de la capacité");
    // Only values within the range are searched for repeats; one beyond it has already been
    // reported for each pin that uses it. Levels are negative and match nothing here, so several
    // pins may be held alike.
    for (int value = first; value < first + size; ++value) {
        std::vector<int> users;
        for (int k = 0; k < size; ++k)
            if (entries[static_cast<size_t>(k)] == value)
                users.push_back(k);
        if (users.size() > 1)
            problems.push_back(std::string("la ") + valueKind + " " + prefix +
                               std::to_string(value) + " est reliée aux " + entryKind + "s " +
                               PinList(prefix, users));
    }
}

} // namespace

std::vector<int> PinsReadingOutside(const LineWiring& wiring)
{
    // The temporary board lives until the call returns, so the span into it stays valid.
    return PinsReadingOutside(FromLineWiring(wiring).VaryingRows());
}

std::vector<int> PinsReadingOutside(std::span<const int> rows)
{
    const int varying = static_cast<int>(rows.size());
    int64_t largest = 0;
    for (int line : rows)
        if (line >= 0) // a pin held at a level adds nothing
            largest += AddressLineWeight(line);
    if (largest < (int64_t{1} << varying))
        return {};

    std::vector<int> pins;
    for (int k = 0; k < varying; ++k)
        if (rows[static_cast<size_t>(k)] >= varying)
            pins.push_back(k);
    if (!pins.empty())
        return pins;

    // With every line within range, distinct lines add up to at most 2^varying - 1, so some line
    // must be repeated here. All the pins sharing one are named, even if only one of the repeated
    // lines causes the excess.
    for (int k = 0; k < varying; ++k)
        for (int other = 0; other < varying; ++other)
            if (other != k && rows[static_cast<size_t>(k)] >= 0 &&
                rows[static_cast<size_t>(k)] == rows[static_cast<size_t>(other)]) {
                pins.push_back(k);
                // Lists a pin once however many others share its line.
                break;
            }
    return pins;
}

std::string ReadingOutsideText(const std::vector<int>& pins)
{
    const std::string names = PinList('A', pins);
    const std::string subject = pins.size() == 1 ? "de la broche " : "des broches ";
    return "Le câblage " + subject + names + " fait lire au-delà de la fin de l'image";
}

std::string WiringCheckText(const BoardWiring& wiring, bool descramble)
{
    // Descrambling is stricter: a repeated line can stay inside the image and still leave bytes
    // that cannot be put back.
    if (descramble) {
        const std::string problems = PermutationProblems(wiring);
        return problems.empty() ? problems : "le câblage ne peut pas être défait : " + problems;
    }
    const auto pins = PinsReadingOutside(wiring.VaryingRows());
    return pins.empty() ? std::string() : ReadingOutsideText(pins);
}

namespace {

std::string JoinedProblems(const std::vector<std::string>& problems)
{
    std::string text;
    for (const auto& problem : problems)
        text += (text.empty() ? "" : " ; ") + problem;
    return text;
}

} // namespace

std::string PermutationProblems(const BoardWiring& wiring)
{
    std::vector<std::string> problems;
    SideProblems(wiring.VaryingRows(), 'A', "broche", "ligne", problems);
    SideProblems(wiring.data, 'D', "ligne", "broche", problems);
    return JoinedProblems(problems);
}

std::string WordWiringCheckText(const WordWiring& wiring)
{
    std::vector<std::string> problems;
    for (size_t half = 0; half < wiring.chips.size(); ++half) {
        const std::string memory = wiring.WiredApart()
                                       ? std::string(half == 0 ? "mémoire D0-D7 : " : "mémoire D8-D15 : ")
                                       : std::string();
        std::vector<std::string> found;
        const ChipAddress& chip = wiring.chips[half];
        for (size_t k = 0; k < chip.address.size(); ++k)
            if (chip.address[k] == 0)
                found.push_back("la broche A" + std::to_string(k) +
                                " est reliée à la ligne A0, qui choisit l'octet d'un mot de 16 "
                                "bits et n'atteint aucune broche (la broche A0 d'une mémoire de "
                                "16 bits reçoit d'ordinaire la ligne A1)");
        SideProblems(chip.address, 'A', "broche", "ligne", found, 1);
        for (const auto& problem : found)
            problems.push_back(memory + problem);
        // Unless the memories are wired apart, the first entry alone is checked and its problems
        // carry no memory name.
        if (!wiring.WiredApart())
            break;
    }
    // The data lines are checked once, outside the loop, since they belong to the whole word.
    SideProblems(wiring.data, 'D', "ligne", "broche", problems);
    const std::string text = JoinedProblems(problems);
    return text.empty() ? text : "câblage de 16 bits incorrect : " + text;
}

} // namespace ravelpin
