#pragma once

#include <functional>
#include <string>

namespace ravelpin::cli {

// For its lifetime, SIGINT, SIGTERM, SIGHUP or SIGQUIT first removes the named
// temporary file, then ends the process by that signal as it would have
// without, so the shell still sees 128 + the signal. A signal the process
// ignores stays ignored. Two at a time, for a pair of memories.
class InterruptCleanup {
public:
    explicit InterruptCleanup(const std::string& temporary);
    ~InterruptCleanup();
    InterruptCleanup(const InterruptCleanup&) = delete;
    InterruptCleanup& operator=(const InterruptCleanup&) = delete;

    // Runs done() with the signals held back and, when it succeeds, forgets
    // the temporary: the rename that consumes it cannot be split from the
    // forgetting.
    void Release(const std::function<void()>& done);

private:
    std::string temporary_;
};

} // namespace ravelpin::cli
