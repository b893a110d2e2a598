#pragma once

#include "cli/cli_options.h"

#include "remap/wiring/board_wiring.h"

#include <functional>
#include <string>

namespace ravelpin::cli {

// Converts the source into the destination through the wiring (undoes it
// with --descramble), in the formats asked for, and with --verify reads the
// written file back before it replaces the old destination. written(), when
// given, is called with the complete temporary before it is checked.
int ConvertCommand(const Options& options, const BoardWiring& wiring,
                   const std::function<void(const std::string&)>& notice,
                   const std::function<void(const std::string&)>& written);

} // namespace ravelpin::cli
