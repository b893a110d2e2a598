#pragma once

#include <exception>
#include <string>

namespace ravelpin {

// The box for a failure that left an event handler: the message with the
// full-stop rule, the application title and the stop icon.
void ShowTopLevelError(const std::string& message);

// The last-resort box for a failure before the event loop, while the windows
// are made: "Erreur d'application", the kind of failure and its message.
void ShowApplicationError(const std::exception_ptr& failure);

} // namespace ravelpin
