#pragma once

#include "cli/cli_options.h"

namespace ravelpin::cli {

// --make-probe: writes the pseudo-random image of 2^lines bytes from --seed,
// in the format its name or --output-format gives.
void WriteProbe(const Options& options, int lines);

} // namespace ravelpin::cli
