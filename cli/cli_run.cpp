#include "cli_run.h"

#include "board_wiring.h"
#include "capacity_name.h"
#include "cli_errors.h"
#include "file_io.h"
#include "image_conversion.h"
#include "image_loader.h"
#include "output_format.h"
#include "wiring_file.h"

#include "remap/file_system.h"
#include "remap/wiring_reach.h"

#include <cstdio>
#include <sys/stat.h>

namespace ravelpin::cli {

namespace {

// Turns the refusal of an option's value into a usage error.
template <class Parse>
auto OptionValue(const char* option, Parse&& parse)
{
    try {
        return parse();
    } catch (const CheckFailure& failure) {
        throw UsageError(std::string(option) + " : " + failure.Message());
    }
}

BoardWiring WiringFromOptions(const Options& options)
{
    if (!options.capacity)
        throw UsageError("précisez la capacité (--capacity) ou un fichier de câblage (--wiring)");
    const int lines = OptionValue("--capacity", [&] { return ParseCapacity(*options.capacity); });
    BoardWiring wiring = IdentityWiring(lines);
    if (options.address) {
        wiring.address = OptionValue("--address", [&] {
            return ParseLineList(*options.address, 'A', kMaxLines);
        });
        if (wiring.address.size() < static_cast<size_t>(lines))
            throw UsageError("--address : " + std::to_string(wiring.address.size()) +
                             " lignes pour " + std::to_string(lines) + " broches (A0 à A" +
                             std::to_string(lines - 1) + ")");
    }
    if (options.data) {
        const auto data = OptionValue("--data", [&] { return ParseLineList(*options.data, 'D', 8); });
        if (data.size() != wiring.data.size())
            throw UsageError("--data : " + std::to_string(data.size()) +
                             " broches pour les 8 lignes D0 à D7");
        std::copy(data.begin(), data.end(), wiring.data.begin());
    }
    return wiring;
}

BoardWiring Wiring(const Options& options)
{
    if (!options.wiringFile)
        return WiringFromOptions(options);
    const auto content = ReadWholeFile(*options.wiringFile);
    return ReadWiringFile(std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

void CheckPaths(const std::string& source, const std::string& destination)
{
    struct stat info{};
    if (source != "-" && (::stat(source.c_str(), &info) != 0 || S_ISDIR(info.st_mode)))
        throw CheckFailure("Le fichier source n'existe pas");
    if (source != "-" && destination != "-" &&
        (destination == source || SameFile(destination, source)))
        throw CheckFailure("Le fichier de destination est identique au fichier source");
}

void CheckWiring(const BoardWiring& wiring, bool descramble)
{
    if (descramble) {
        if (const std::string problems = PermutationProblems(wiring); !problems.empty())
            throw CheckFailure("le câblage ne peut pas être défait : " + problems);
    } else if (const auto pins = PinsReadingOutside(wiring.VaryingRows()); !pins.empty()) {
        throw CheckFailure(ReadingOutsideText(pins));
    }
}

void Verify(const std::string& destination, const std::vector<uint8_t>& input,
            const std::vector<uint8_t>& output, const BoardWiring& wiring, bool descramble,
            const LoadRules& rules)
{
    LoadRules exact = rules;
    exact.strict = true;
    std::vector<uint8_t> readBack;
    try {
        readBack = LoadImage(ReadWholeFile(destination), exact, [](const std::string&) {});
    } catch (const CheckFailure& failure) {
        throw VerifyFailure("vérification : la destination relue est illisible : " + failure.Message());
    }
    // Undone, the destination must give the input back; a wiring with repeated
    // lines cannot be undone, so its output is compared as it was computed.
    const bool reversible = PermutationProblems(wiring).empty();
    const std::vector<uint8_t> undone =
        !reversible ? readBack : descramble ? Scramble(readBack, wiring) : Descramble(readBack, wiring);
    const std::vector<uint8_t>& expected = reversible ? input : output;
    const auto [differs, _] = std::mismatch(undone.begin(), undone.end(), expected.begin());
    if (differs == undone.end())
        return;
    const auto at = static_cast<size_t>(differs - undone.begin());
    char values[64];
    std::snprintf(values, sizeof values, " : 0x%02X relu au lieu de 0x%02X", undone[at], expected[at]);
    throw VerifyFailure("vérification : la destination diffère à l'adresse " + AddressText(at) + values);
}

} // namespace

void RunCommand(const Options& options, const std::function<void(const std::string&)>& notice)
{
    const BoardWiring wiring = Wiring(options);
    if (options.writeWiring) {
        const std::string text = WiringFileText(wiring);
        WriteFileAtomically(*options.writeWiring, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
        if (options.operands.empty())
            return;
    }
    const std::string& source = options.operands.at(0);
    const std::string& destination = options.operands.at(1);
    const OutputFormat format = ChooseOutputFormat(options.outputFormat, destination, wiring.lines);
    CheckWiring(wiring, options.descramble);
    CheckPaths(source, destination);

    const LoadRules rules{wiring.lines, options.fill, options.strict};
    const std::vector<uint8_t> input = LoadImage(ReadWholeFile(source), rules, notice);
    const std::vector<uint8_t> output =
        options.descramble ? Descramble(input, wiring) : Scramble(input, wiring);
    WriteFileAtomically(destination, Encode(output, format));
    if (options.verify)
        Verify(destination, input, output, wiring, options.descramble, rules);
}

} // namespace ravelpin::cli
