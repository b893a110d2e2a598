#pragma once

#include "remap/wiring/line_wiring.h"
#include "run_reports.h"

#include <string>

namespace ravelpin {

// The intermediate file, in the current directory, left there after a run.
inline constexpr const char* kIntermediateFile = "tmp.001";

// The Create command: checks the paths and the wiring, loads the source,
// writes the address pass to the intermediate file, then its data pass to the
// destination. Ends with exactly one of reports' two calls, or throws the
// EInOutError of the file operation that failed, having closed its files.
void ConversionRun(const std::string& source, const std::string& destination,
                   const LineWiring& wiring, RunReports& reports);

} // namespace ravelpin
