#include "cli_main.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>

namespace {

// A standard stream the shell closed (">&-") would otherwise be the number
// of the next file opened, so that "-" read or wrote that file. It is held
// by a descriptor open the other way, on which reading or writing fails.
void HoldClosedStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd)
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF)
            ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
}

} // namespace

int main(int argc, char** argv)
{
    HoldClosedStandardStreams();
    // Past a file-size limit a write fails with EFBIG, reported like any
    // other failure, instead of ending the process with a temporary left.
    std::signal(SIGXFSZ, SIG_IGN);
    return ravelpin::cli::CliMain(argc, argv);
}
