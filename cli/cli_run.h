#pragma once

#include "cli_options.h"

#include <functional>
#include <string>

namespace ravelpin::cli {

// Carries out a parsed command line: writes the wiring file, converts, checks.
// notice() hears what goes to standard error without failing the command.
// Throws the failures of cli_errors.h.
void RunCommand(const Options& options, const std::function<void(const std::string&)>& notice);

} // namespace ravelpin::cli
