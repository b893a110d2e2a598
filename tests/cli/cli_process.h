#pragma once

#include <string>
#include <vector>

namespace ravelpin::testing {

struct CliResult {
    int status = -1; // exit status
    std::string out;
    std::string err;
};

struct CliRun {
    std::vector<std::string> args;
    std::string input;         // standard input
    bool unprivileged = false; // as uid 65534 when run by root
};

// Runs the built ravelpin-cli in the current directory and waits for it.
CliResult RunCli(const CliRun& run);

inline CliResult RunCli(std::vector<std::string> args)
{
    return RunCli(CliRun{std::move(args), {}, false});
}

} // namespace ravelpin::testing
