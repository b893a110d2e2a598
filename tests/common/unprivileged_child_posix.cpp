/*
 * Runs body in a forked child without root and carries its result code back to the parent through
 * a pipe, since an exception caught in the child cannot cross into the parent's memory.
 */
#include "unprivileged_child_posix.h"

#include "remap/exception.h"

#include <grp.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace ravelpin::testing {

int32_t IoCodeInUnprivilegedChild(const std::function<void()>& body)
{
    int channel[2];
    if (::pipe(channel) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(channel[0]);
        int32_t code = -1;
        // A process that is not root runs body as it is. For root, the groups and gid go before
        // the uid, because setuid takes away the right to change them; if a step fails, body is
        // skipped and code stays -1.
        if (::geteuid() != 0 ||
            (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0)) {
            try {
                body();
                code = 0;
            } catch (const EInOutError& error) {
                code = error.Code();
            } catch (...) {
                code = -1;
            }
        }
        const bool sent = ::write(channel[1], &code, sizeof code) == sizeof code;
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    int32_t code = -1;
    const bool received = ::read(channel[0], &code, sizeof code) == sizeof code;
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("unprivileged child failed");
    return code;
}

} // namespace ravelpin::testing
