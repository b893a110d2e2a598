#pragma once

#include "cli/cli_options.h"

#include "remap/wiring/board_wiring.h"

namespace ravelpin::cli {

// The wiring --wiring's file gives, or else --capacity, --address and
// --data. Throws UsageError without a capacity or for lists of the wrong
// length, and InputRefusal naming the wiring file at fault.
BoardWiring WiringOfOptions(const Options& options);

} // namespace ravelpin::cli
