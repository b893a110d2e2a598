#pragma once

#include <string>

namespace ravelpin {

// The text the top-level error report shows for a failure's message: a full
// stop is added when the last character's code is above that of ".".
std::string TopLevelErrorText(const std::string& message);

} // namespace ravelpin
