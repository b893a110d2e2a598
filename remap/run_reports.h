#pragma once

#include <string>

namespace ravelpin {

// How a conversion run speaks to the user. A failed file operation is not
// reported here: it leaves the run as an EInOutError for the top-level
// error report.
class RunReports {
public:
    virtual ~RunReports() = default;

    // A check refused the inputs; the run ends without touching a file.
    virtual void CheckFailure(const std::string& text) = 0;

    // The destination has been written.
    virtual void Completion(const std::string& text) = 0;
};

} // namespace ravelpin
