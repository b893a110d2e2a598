#pragma once

#include "cli/cli_options.h"

namespace ravelpin::cli {

// Refuses a command that would write over one of its own inputs or write
// two outputs into one file. Throws InputRefusal.
void CheckPaths(const Options& options);

} // namespace ravelpin::cli
