#include "cli_main.h"

#include <csignal>

int main(int argc, char** argv)
{
    // Past a file-size limit a write fails with EFBIG, reported like any
    // other failure, instead of ending the process with a temporary left.
    std::signal(SIGXFSZ, SIG_IGN);
    return ravelpin::cli::CliMain(argc, argv);
}
