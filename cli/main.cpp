#include "cli_main.h"

int main(int argc, char** argv)
{
    return ravelpin::cli::CliMain(argc, argv);
}
