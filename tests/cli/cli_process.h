#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace ravelpin::testing {

struct CliResult {
    int status = -1; // exit status, -1 when a signal ended the process
    int signal = 0;  // the signal that ended it
    std::string out;
    std::string err;
};

struct CliRun {
    explicit CliRun(std::vector<std::string> arguments, std::string standardInput = {})
        : args(std::move(arguments)), input(std::move(standardInput))
    {
    }

    std::vector<std::string> args;
    std::string input;                // standard input
    bool unprivileged = false;        // as uid 65534 when run by root
    std::vector<std::string> wrapper; // a command that starts it: {"strace", ...}
    long fileSizeLimit = 0;           // RLIMIT_FSIZE in bytes, 0 for none
};

// A ravelpin-cli started and not yet waited for.
class CliChild {
public:
    explicit CliChild(const CliRun& run);
    ~CliChild();
    CliChild(const CliChild&) = delete;
    CliChild& operator=(const CliChild&) = delete;

    // The process started: the wrapper when there is one.
    pid_t Pid() const { return pid_; }

    CliResult Wait();

private:
    class Files;
    std::unique_ptr<Files> files_;
    pid_t pid_ = -1;
};

// Runs the built ravelpin-cli in the current directory and waits for it.
CliResult RunCli(const CliRun& run);

inline CliResult RunCli(std::vector<std::string> args)
{
    return RunCli(CliRun(std::move(args)));
}

} // namespace ravelpin::testing
