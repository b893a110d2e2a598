#pragma once

#include <string_view>
#include <vector>

namespace ravelpin::cli {

// A line named "A7" or "7" for prefix 'A', below limit. Throws InputRefusal.
int ParseLine(std::string_view token, char prefix, int limit);

// A comma-separated list of lines, entry 0 first. Throws InputRefusal.
std::vector<int> ParseLineList(std::string_view text, char prefix, int limit);

} // namespace ravelpin::cli
