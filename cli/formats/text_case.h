#pragma once

#include <string>
#include <string_view>

namespace ravelpin::cli {

// text without the blanks, tabs and carriage returns around it.
std::string_view Trimmed(std::string_view text);

// text with its ASCII letters in lower case.
std::string Lower(std::string_view text);

} // namespace ravelpin::cli
