/*
 * Turns typed line lists into wiring entries and tells what keeps a wiring from being a
 * permutation. ParseLineList splits on commas and leaves each token to ParseLine, which throws at
 * the first bad one; PermutationProblems instead gathers the clauses of both sides into one text.
 */
#include "board_wiring.h"

#include "cli_errors.h"
#include "text_case.h"

#include <charconv>
#include <numeric>

namespace ravelpin::cli {

namespace {

std::string Names(char prefix, const std::vector<int>& numbers)
{
    std::string names;
    for (int number : numbers) {
        if (!names.empty())
            names += ", ";
        names += prefix;
        names += std::to_string(number);
    }
    return names;
}

// Clauses for one side: entries above the range, and values given twice.
void SideProblems(std::span<const int> entries, char prefix, const char* entryKind,
                  const char* valueKind, std::vector<std::string>& problems)
{
    const auto size = static_cast<int>(entries.size());
    for (int k = 0; k < size; ++k)
        if (entries[static_cast<size_t>(k)] >= size)
            problems.push_back(std::string("la ") + entryKind + " " + prefix + std::to_string(k) +
                               " est reliée à la " + valueKind + " " + prefix +
                               std::to_string(entries[static_cast<size_t>(k)]) +
                               ", au-delà de la capacité");
    // With as many entries as values, an unused value implies a repeated or out-of-range one, so
    // it needs no clause of its own. Data entries 0,0,2,3,4,5,6,7 give one clause: pin D0 is wired
    // to lines D0 and D1.
    for (int value = 0; value < size; ++value) {
        std::vector<int> users;
        for (int k = 0; k < size; ++k)
            if (entries[static_cast<size_t>(k)] == value)
                users.push_back(k);
        if (users.size() > 1)
            problems.push_back(std::string("la ") + valueKind + " " + prefix +
                               std::to_string(value) + " est reliée aux " + entryKind + "s " +
                               Names(prefix, users));
    }
}

} // namespace

// Only the address side is filled here; the data side is already the identity from its member
// initialiser.
BoardWiring IdentityWiring(int lines)
{
    BoardWiring wiring;
    wiring.lines = lines;
    wiring.address.resize(static_cast<size_t>(lines));
    std::iota(wiring.address.begin(), wiring.address.end(), 0);
    return wiring;
}

int ParseLine(std::string_view token, char prefix, int limit)
{
    const std::string_view text = Trimmed(token);
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == prefix || digits.front() == prefix + ('a' - 'A')))
        digits.remove_prefix(1);
    int line = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), line);
    // from_chars accepts a minus sign and stops at the first foreign character, so both the sign
    // and the end are checked. With prefix 'A' and limit 16, "a7" gives 7, while "A-1", "A16" and
    // "A7x" are refused.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        line < 0 || line >= limit)
        throw CheckFailure("ligne inconnue « " + std::string(text) + " » : " + prefix + "0 à " +
                           prefix + std::to_string(limit - 1) + " attendu");
    return line;
}

std::vector<int> ParseLineList(std::string_view text, char prefix, int limit)
{
    std::vector<int> lines;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // On the last token comma is npos, and substr cuts the oversized count down to what is
        // left. An empty token, as in "A1,,A2", is refused by ParseLine, so the result holds at
        // least one entry.
        lines.push_back(ParseLine(text.substr(start, comma - start), prefix, limit));
        if (comma == std::string_view::npos)
            return lines;
        start = comma + 1;
    }
}

std::string PermutationProblems(const BoardWiring& wiring)
{
    std::vector<std::string> problems;
    SideProblems(wiring.VaryingRows(), 'A', "broche", "ligne", problems);
    SideProblems(wiring.data, 'D', "ligne", "broche", problems);
    std::string text;
    for (const auto& problem : problems)
        text += (text.empty() ? "" : " ; ") + problem;
    return text;
}

} // namespace ravelpin::cli
