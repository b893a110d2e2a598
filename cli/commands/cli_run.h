#pragma once

#include "cli/cli_options.h"

#include <functional>
#include <string>

namespace ravelpin::cli {

// Carries out a parsed command line: writes the wiring file, converts,
// checks, or finds a wiring. notice() hears what goes to standard error
// without failing the command. written(), when given, is called with the
// temporary destination once it is complete, before it is checked and put
// in place; tests spoil it there. Returns the exit status: 0, or 3 for a
// wiring found with doubts. Throws the failures of cli_errors.h and
// InputRefusal.
int RunCommand(const Options& options, const std::function<void(const std::string&)>& notice,
               const std::function<void(const std::string&)>& written = {});

} // namespace ravelpin::cli
