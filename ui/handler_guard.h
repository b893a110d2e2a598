#pragma once

#include <functional>
#include <string>

namespace ravelpin {

// Where a failure that escapes an event handler goes: the application's
// top-level error report, installed at start-up. Takes the failure's message.
void SetTopLevelReport(std::function<void(const std::string& message)> report);

// Runs an event handler so that no exception crosses a Qt frame: a failure
// is handed to the top-level report and the event counts as handled.
void Guarded(const std::function<void()>& handler);

} // namespace ravelpin
