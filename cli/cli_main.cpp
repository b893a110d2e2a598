#include "cli_main.h"

#include "cli_errors.h"
#include "cli_options.h"
#include "cli_run.h"

#include <cstdio>
#include <exception>
#include <string>

namespace ravelpin::cli {

namespace {

void Say(const std::string& text)
{
    std::fprintf(stderr, "ravelpin-cli: %s\n", text.c_str());
}

} // namespace

int CliMain(int argc, char** argv)
{
    try {
        const Options options = ParseOptions(argc, argv);
        if (options.help) {
            std::fputs(HelpText().c_str(), stdout);
            return 0;
        }
        if (options.version) {
            std::puts("ravelpin-cli 1.0.0.0");
            return 0;
        }
        return RunCommand(options, Say);
    } catch (const UsageError& error) {
        Say(error.Message());
        Say("« ravelpin-cli --help » décrit les options");
        return 64;
    } catch (const ravelpin::InputRefusal& error) {
        Say(error.Message());
        return 1;
    } catch (...) {
        Say(ravelpin::FailureMessage(std::current_exception()));
        return 2;
    }
}

} // namespace ravelpin::cli
