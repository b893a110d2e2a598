/*
 * Turns parsed options into one conversion run. The wiring comes first, from a file or from the
 * options, because its line count feeds both the choice of output format and the rules for loading
 * the source. The wiring and the paths are checked before the source is loaded, then the image is
 * scrambled or descrambled and written. With --verify the written destination is read again and
 * compared, under the same load rules made strict.
 */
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

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sys/stat.h>

namespace ravelpin::cli {

namespace {

// Turns the refusal of an option's value into a usage error.
template <class Parse> auto OptionValue(const char* option, Parse&& parse)
{
    // Only CheckFailure is translated; any other exception passes through unchanged. The option's
    // name goes in front, so a refusal from the address parser starts with "--address : ".
    try {
        return parse();
    } catch (const CheckFailure& failure) {
        throw UsageError(std::string(option) + " : " + failure.Message());
    }
}

// Starts from the identity wiring and replaces only the half an option names, so --data alone
// leaves the address lines straight.
BoardWiring WiringFromOptions(const Options& options)
{
    if (!options.capacity)
        throw UsageError("précisez la capacité (--capacity) ou un fichier de câblage (--wiring)");
    const int lines = OptionValue("--capacity", [&] { return ParseCapacity(*options.capacity); });
    BoardWiring wiring = IdentityWiring(lines);
    if (options.address) {
        wiring.address = OptionValue(
            "--address", [&] { return ParseLineList(*options.address, 'A', kMaxLines); });
        // The list must cover each address pin but may be longer, up to kMaxLines. With 13 lines,
        // 12 entries are refused and the message names A0 to A12, while 14 entries pass.
        if (wiring.address.size() < static_cast<size_t>(lines))
            throw UsageError("--address : " + std::to_string(wiring.address.size()) +
                             " lignes pour " + std::to_string(lines) + " broches (A0 à A" +
                             std::to_string(lines - 1) + ")");
    }
    if (options.data) {
        const auto data =
            OptionValue("--data", [&] { return ParseLineList(*options.data, 'D', 8); });
        // The copy below writes data.size() entries into wiring.data, so the sizes must match
        // before it runs.
        if (data.size() != wiring.data.size())
            throw UsageError("--data : " + std::to_string(data.size()) +
                             " broches pour les 8 lignes D0 à D7");
        std::copy(data.begin(), data.end(), wiring.data.begin());
    }
    return wiring;
}

BoardWiring Wiring(const Options& options)
{
    // A wiring file replaces the options entirely: --capacity, --address and --data are not
    // consulted when it is given.
    if (!options.wiringFile)
        return WiringFromOptions(options);
    // The file object is named so that it lives until the text built over its content has been
    // parsed. The explicit size means the content needs no terminating zero.
    const InputFile file(*options.wiringFile);
    const auto content = file.Bytes();
    return ReadWiringFile(
        std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

// The span borrows the string's storage. Passing a temporary is fine within a single call, as the
// writers here do, but the result must not be kept beyond that statement.
std::span<const uint8_t> AsBytes(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

void Write(const std::string& destination, std::span<const uint8_t> image,
           const OutputFormat& format)
{
    if (format.format == Format::Binary)
        WriteFileAtomically(destination, image);
    else
        WriteFileAtomically(destination, AsBytes(EncodeRecords(image, format)));
}

void CheckPaths(const std::string& source, const std::string& destination)
{
    struct stat info {};
    // Any failure of stat(), not just a missing file, gives this refusal, and so does a directory.
    // The name "-" is exempt because there is no path to look up.
    if (source != "-" && (::stat(source.c_str(), &info) != 0 || S_ISDIR(info.st_mode)))
        throw CheckFailure("Le fichier source n'existe pas");
    // Equal spellings are caught first, so SameFile() is asked only about paths written
    // differently. "-" on either side skips the test.
    if (source != "-" && destination != "-" &&
        (destination == source || SameFile(destination, source)))
        throw CheckFailure("Le fichier de destination est identique au fichier source");
}

void CheckWiring(const BoardWiring& wiring, bool descramble)
{
    // The two directions need different things. Undoing requires a permutation, since a repeated
    // line loses part of the data; scrambling accepts repeats and refuses only pins that would
    // read outside the image.
    if (descramble) {
        if (const std::string problems = PermutationProblems(wiring); !problems.empty())
            throw CheckFailure("le câblage ne peut pas être défait : " + problems);
    } else if (const auto pins = PinsReadingOutside(wiring.VaryingRows()); !pins.empty()) {
        throw CheckFailure(ReadingOutsideText(pins));
    }
}

void Verify(const std::string& destination, std::span<const uint8_t> input,
            std::span<const uint8_t> output, const BoardWiring& wiring, bool descramble,
            const LoadRules& rules)
{
    // A copy, so the strictness applies to the reread alone and the caller's rules stay as they
    // were.
    LoadRules exact = rules;
    exact.strict = true;
    const InputFile file(destination);
    LoadedImage readBack;
    try {
        // Notices are dropped here; under the strict rules only a failure matters.
        readBack = LoadImage(file.Bytes(), exact, [](const std::string&) {});
    } catch (const CheckFailure& failure) {
        // Rethrown under another type, so that an unreadable destination is told apart from an
        // unreadable source.
        throw VerifyFailure("vérification : la destination relue est illisible : " +
                            failure.Message());
    }
    // Undone, the destination must give the input back; a wiring with repeated
    // lines cannot be undone, so its output is compared as it was computed.
    std::optional<ImageBuffer> undoing;
    std::span<const uint8_t> undone = readBack.bytes;
    std::span<const uint8_t> expected = output;
    if (PermutationProblems(wiring).empty()) {
        // The opposite operation to the one that was run: a descrambled destination is scrambled
        // again, and the reverse. The buffer is declared outside this block because undone still
        // points into it during the comparison.
        undoing =
            descramble ? Scramble(readBack.bytes, wiring) : Descramble(readBack.bytes, wiring);
        undone = undoing->Bytes();
        expected = input;
    }
    const auto [differs, _] = std::mismatch(undone.begin(), undone.end(), expected.begin());
    if (differs == undone.end())
        return;
    // The offset counts in the image being compared, which after an undo is laid out like the
    // source. A byte reread as FE where FF was expected ends the message with " : 0xFE relu au
    // lieu de 0xFF".
    const auto at = static_cast<size_t>(differs - undone.begin());
    char values[64];
    std::snprintf(values, sizeof values, " : 0x%02X relu au lieu de 0x%02X", undone[at],
                  expected[at]);
    throw VerifyFailure("vérification : la destination diffère à l'adresse " + AddressText(at) +
                        values);
}

} // namespace

void RunCommand(const Options& options, const std::function<void(const std::string&)>& notice)
{
    const BoardWiring wiring = Wiring(options);
    if (options.writeWiring) {
        // Written before CheckWiring(), so a wiring that cannot be undone can still be saved.
        // Without operands this is the whole command.
        WriteFileAtomically(*options.writeWiring, AsBytes(WiringFileText(wiring)));
        if (options.operands.empty())
            return;
    }
    const std::string& source = options.operands.at(0);
    const std::string& destination = options.operands.at(1);
    const OutputFormat format = ChooseOutputFormat(options.outputFormat, destination, wiring.lines);
    // Refused before the source is read, since a stream cannot be opened again for the comparison.
    if (options.verify && IsStream(destination))
        throw UsageError("--verify relit la destination : ce doit être un fichier ordinaire");
    CheckWiring(wiring, options.descramble);
    CheckPaths(source, destination);

    const LoadRules rules{wiring.lines, options.fill, options.strict};
    const InputFile file(source);
    const LoadedImage input = LoadImage(file.Bytes(), rules, notice);
    const ImageBuffer output =
        options.descramble ? Descramble(input.bytes, wiring) : Scramble(input.bytes, wiring);
    Write(destination, output.Bytes(), format);
    // The destination is already in place by now, and a failed verification does not remove it.
    if (options.verify)
        Verify(destination, input.bytes, output.Bytes(), wiring, options.descramble, rules);
}

} // namespace ravelpin::cli
