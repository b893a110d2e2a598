#pragma once

#include "cli/cli_options.h"
#include "cli/design/design_wiring.h"

#include <functional>
#include <string>

namespace ravelpin::cli {

// --from-netlist: reads the design file and follows its memory's lines to
// the microcontroller. Throws UsageError for missing parts options, and the
// file's and the design's refusals.
DesignWiring WiringOfDesign(const Options& options);

// --from-netlist with --wiring: prints each line where the wiring file and
// the design differ, with the design's path. Returns 0 when they agree, 1
// when they do not.
int CompareWithDesign(const DesignWiring& design, const BoardWiring& file, const Options& options,
                      const std::function<void(const std::string&)>& notice);

} // namespace ravelpin::cli
