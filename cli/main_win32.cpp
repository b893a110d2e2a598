#include "cli_main.h"

#include "remap/files/system_path.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <vector>
#include <windows.h>

// Windows hands the command line over in UTF-16: it is turned into the
// UTF-8 the rest of the program speaks, and the console is told to show
// UTF-8, so that the French messages read right. Messages end their lines
// as on any other system, so that scripts see the same bytes.
int wmain(int argc, wchar_t** argv)
{
    ::SetConsoleOutputCP(CP_UTF8);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    std::vector<std::string> arguments;
    for (int n = 0; n < argc; ++n)
        arguments.push_back(ravelpin::Narrowed(argv[n]));
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    return ravelpin::cli::CliMain(argc, pointers.data());
}
