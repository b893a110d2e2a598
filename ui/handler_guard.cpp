/*
 * Catches whatever a handler throws and passes its message to one shared report function.
 */
#include "handler_guard.h"

#include "remap/exception.h"

#include <exception>

namespace ravelpin {

namespace {

std::function<void(const std::string&)>& TopLevelReport()
{
    // Made at first use, so it is ready however early it is asked for.
    static std::function<void(const std::string&)> report;
    return report;
}

void Report(const std::string& message)
{
    // Without a report installed the failure is dropped; calling an empty std::function would
    // throw.
    if (TopLevelReport())
        TopLevelReport()(message);
}

} // namespace

void SetTopLevelReport(std::function<void(const std::string& message)> report)
{
    TopLevelReport() = std::move(report);
}

void Guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        Report(FailureMessage(std::current_exception()));
    }
}

} // namespace ravelpin
