#include "cli_main.h"

#include "cli/commands/cli_run.h"
#include "cli_errors.h"
#include "cli_options.h"

#include "cli/files/destination_file.h"

#include <cstdio>
#include <exception>
#include <string>

namespace ravelpin::cli {

namespace {

// A message quotes what files hold; a control byte among it would cut the
// message or garble the terminal, so it is shown as \xHH.
std::string Printable(const std::string& text)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7F) {
            shown += "\\x";
            shown += kDigits[byte >> 4];
            shown += kDigits[byte & 0x0F];
        } else {
            shown += c;
        }
    }
    return shown;
}

void Say(const std::string& text)
{
    std::fprintf(stderr, "ravelpin-cli: %s\n", Printable(text).c_str());
}

// What --version prints, as GNU tools print it.
constexpr const char* kVersionText =
    "ravelpin-cli 1.0.0.0\n"
    "Copyright (C) 2026 Ravelpin\n"
    "Licence GPLv3+ : GNU GPL version 3 ou ultérieure\n"
    "<https://gnu.org/licenses/gpl.html>.\n"
    "Ceci est un logiciel libre. Vous êtes libre de le modifier et de le\n"
    "redistribuer.\n"
    "Ce logiciel n'est accompagné d'ABSOLUMENT AUCUNE GARANTIE, dans les limites\n"
    "autorisées par la loi.\n";

// What --help and --version print, checked as any output is.
int Print(const std::string& text)
{
    DestinationFile out("-");
    out.Write(text);
    out.Finish();
    return 0;
}

} // namespace

int CliMain(int argc, char** argv)
{
    try {
        const Options options = ParseOptions(argc, argv);
        if (options.help)
            return Print(HelpText());
        if (options.version)
            return Print(kVersionText);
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
