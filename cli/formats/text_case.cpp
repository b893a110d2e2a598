/*
 * Trims and lower-cases short texts so that they can be compared and parsed.
 */
#include "text_case.h"

#include <cctype>

namespace ravelpin::cli {

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // tolower is undefined for a negative char, hence the unsigned cast.
    for (auto& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

} // namespace ravelpin::cli
