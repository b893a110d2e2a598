/*
 * Turns the names of numbered lines, alone or in a comma-separated list, into integers from 0 to
 * limit - 1, refusing anything else.
 */
#include "line_names.h"

#include "text_case.h"

#include "remap/exception.h"

#include <charconv>
#include <string>

namespace ravelpin::cli {

int ParseLine(std::string_view token, char prefix, int limit)
{
    const std::string_view text = Trimmed(token);
    std::string_view digits = text;
    // prefix is expected in upper case; adding 'a' - 'A' accepts its lower case too, so "A7", "a7"
    // and "7" all give 7.
    if (!digits.empty() && (digits.front() == prefix || digits.front() == prefix + ('a' - 'A')))
        digits.remove_prefix(1);
    int line = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), line);
    // from_chars stops at the first character it can't use, so the end test refuses "7x"; it does
    // read a minus sign, hence the test for "-1".
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        line < 0 || line >= limit)
        throw InputRefusal("ligne inconnue « " + std::string(text) + " » : " + prefix + "0 à " +
                           prefix + std::to_string(limit - 1) + " attendu");
    return line;
}

std::vector<int> ParseLineList(std::string_view text, char prefix, int limit)
{
    std::vector<int> lines;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // After the last comma, the oversized length is cut to the rest of the text. An empty
        // entry, as in "A0,,A1", is refused by ParseLine; repeated lines are kept.
        lines.push_back(ParseLine(text.substr(start, comma - start), prefix, limit));
        if (comma == std::string_view::npos)
            return lines;
        start = comma + 1;
    }
}

} // namespace ravelpin::cli
