#pragma once

#include "remap/run_reports.h"

#include <string>
#include <vector>

namespace ravelpin::testing {

// Keeps every report a run made, in order.
class RecordedReports : public RunReports {
public:
    void CheckFailure(const std::string& text) override { checks.push_back(text); }
    void Completion(const std::string& text) override { completions.push_back(text); }

    std::vector<std::string> checks;
    std::vector<std::string> completions;
};

} // namespace ravelpin::testing
