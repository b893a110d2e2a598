#pragma once

#include "cli/cli_options.h"
#include "cli/design/design_wiring.h"

#include <functional>
#include <string>
#include <variant>

namespace ravelpin::cli {

// What --from-netlist finds: an 8-bit memory's wiring, or a 16-bit bus's.
using DesignOutcome = std::variant<DesignWiring, DesignWordWiring>;

// --from-netlist: reads the design file and follows its memory's lines, or
// those of a word-wide memory or of the two of a pair (--memory U8,U9), to
// the microcontroller. Throws UsageError for missing parts options, and the
// file's and the design's refusals.
DesignOutcome WiringOfDesign(const Options& options);

// --from-netlist with --wiring: prints each line where the wiring file and
// the design differ, with the design's path. Returns 0 when they agree, 1
// when they do not.
int CompareWithDesign(const DesignWiring& design, const BoardWiring& file, const Options& options,
                      const std::function<void(const std::string&)>& notice);
int CompareWithDesign(const DesignWordWiring& design, const WordWiring& file,
                      const Options& options, const std::function<void(const std::string&)>& notice);

} // namespace ravelpin::cli
