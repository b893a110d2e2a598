#pragma once

namespace ravelpin::cli {

// The whole command: parses argv (UTF-8), runs it, reports a failure once
// on standard error and returns the exit status.
int CliMain(int argc, char** argv);

} // namespace ravelpin::cli
