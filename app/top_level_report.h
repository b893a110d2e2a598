#pragma once

#include <string>

namespace ravelpin {

// The box for a failure that left an event handler: the message with the
// full-stop rule, the application title and the stop icon.
void ShowTopLevelError(const std::string& message);

} // namespace ravelpin
