#include "cli_run.h"

#include "cli/cli_errors.h"
#include "cli/failure_places.h"
#include "cli/files/destination_file.h"
#include "cli/formats/image_loader.h"
#include "cli/formats/output_format.h"
#include "cli/formats/wiring_entries.h"
#include "cli/formats/wiring_file.h"
#include "design_command.h"
#include "infer_command.h"
#include "output_checks.h"

#include "remap/files/file_system.h"
#include "remap/image/image_conversion.h"
#include "remap/infer/wiring_inference.h"
#include "remap/wiring/capacity_table.h"
#include "remap/wiring/check_texts.h"
#include "remap/wiring/line_weights.h"
#include "remap/wiring/wiring_checks.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace ravelpin::cli {

namespace {

// A wiring file is a few hundred bytes; anything this long is not one.
constexpr size_t kMaxWiringFile = size_t{1} << 20;

BoardWiring WiringFromOptions(const Options& options)
{
    if (!options.lines)
        throw UsageError("précisez la capacité (--capacity) ou un fichier de câblage (--wiring)");
    const int lines = *options.lines;
    BoardWiring wiring = IdentityWiring(lines);
    if (options.address) {
        const std::vector<LineEntry>& address = *options.address;
        if (address.size() < static_cast<size_t>(lines) ||
            address.size() > static_cast<size_t>(kMaxAddressLines))
            throw UsageError("--address : " + std::to_string(address.size()) + " lignes pour " +
                             std::to_string(lines) + " broches (A0 à A" +
                             std::to_string(lines - 1) + ")");
        wiring.address.resize(address.size());
        for (size_t k = 0; k < address.size(); ++k)
            SetEntry(wiring, 'A', k, address[k]);
    }
    if (options.data) {
        const std::vector<LineEntry>& data = *options.data;
        if (data.size() != wiring.data.size())
            throw UsageError("--data : " + std::to_string(data.size()) +
                             " broches pour les 8 lignes D0 à D7");
        for (size_t j = 0; j < data.size(); ++j)
            SetEntry(wiring, 'D', j, data[j]);
    }
    return wiring;
}

BoardWiring Wiring(const Options& options)
{
    if (!options.wiringFile)
        return WiringFromOptions(options);
    SourceFile file(*options.wiringFile, PipesOf(options));
    return NamingInput(file.Name(), [&] {
        return ReadWiringFile(ReadSmallFile(file, kMaxWiringFile, "un fichier de câblage"));
    });
}

// Reads the finished temporary back as the format it was written in and
// compares it with what was meant.
void Verify(const std::string& temporary, const std::string& destination,
            std::span<const uint8_t> input, const BoardWiring& wiring, bool descramble,
            LoadRules rules, Format format, UnreachableFill unreachable)
{
    rules.strict = true;
    rules.allowEmpty = true;
    rules.format = format;
    SourceFile file(temporary, NamedPipes::Refused, destination);
    ImageBuffer readBack;
    try {
        readBack = LoadImage(file, rules, [](const std::string&) {}).bytes;
    } catch (const InputRefusal& failure) {
        throw VerifyFailure("vérification de « " + destination +
                            " » : l'écrit relu est illisible : " + failure.Message());
    }
    // Undone, the destination must give the input back; a wiring with repeated
    // lines cannot be undone, so its output is computed again and compared.
    std::span<const uint8_t> undone = readBack.Bytes();
    std::span<const uint8_t> expected = input;
    ImageBuffer computed;
    ImageBuffer undoing;
    if (PermutationProblems(wiring).empty() && wiring.TiedPins() == 0) {
        undoing = descramble ? Scramble(undone, wiring) : Descramble(undone, wiring);
        undone = undoing.Bytes();
    } else {
        computed = descramble ? Descramble(input, wiring) : Scramble(input, wiring, unreachable);
        expected = computed.Bytes();
    }
    const auto [differs, _] = std::mismatch(undone.begin(), undone.end(), expected.begin());
    if (differs == undone.end())
        return;
    const auto at = static_cast<size_t>(differs - undone.begin());
    throw VerifyFailure("vérification de « " + destination + " » : elle diffère à l'adresse " +
                        AddressText(at) + " : " + ByteText(undone[at]) + " relu au lieu de " +
                        ByteText(expected[at]) + " ; l'ancienne destination est conservée");
}

} // namespace

int RunCommand(const Options& options, const std::function<void(const std::string&)>& notice,
               const std::function<void(const std::string&)>& written)
{
    CheckPaths(options);
    if (options.infer)
        return InferCommand(options, notice);
    if (options.makeProbe) {
        if (!options.lines)
            throw UsageError("--make-probe : précisez la capacité (--capacity)");
        WriteProbe(options, *options.lines);
        return 0;
    }
    BoardWiring wiring;
    WiringNotes notes;
    if (options.fromNetlist) {
        DesignWiring design = WiringOfDesign(options);
        if (options.wiringFile)
            return CompareWithDesign(design, Wiring(options), options, notice);
        wiring = std::move(design.wiring);
        notes = std::move(design.paths);
    } else {
        wiring = Wiring(options);
    }
    if (options.writeWiring || options.operands.empty()) {
        WriteWiringText(options.writeWiring.value_or("-"), WiringFileText(wiring, notes),
                        PipesOf(options));
        if (options.operands.empty())
            return 0;
    }
    const std::string& source = options.operands.at(0);
    const std::string& destination = options.operands.at(1);
    const OutputFormat format = ChooseOutputFormat(options.outputFormat, destination, wiring.lines);
    LoadRules rules{wiring.lines, options.fill, options.strict, options.allowEmpty,
                    options.inputFormat};
    if (options.verify && IsStream(destination))
        throw UsageError("--verify relit la destination : ce doit être un fichier ordinaire");
    if (const std::string refusal = WiringCheckText(wiring, options.descramble); !refusal.empty()) {
        const auto& origin = options.fromNetlist ? options.fromNetlist : options.wiringFile;
        throw InputRefusal(origin ? *origin + ": " + refusal : refusal);
    }

    SourceFile file(source, PipesOf(options));
    const UnreachableFill unreachable =
        options.mirror ? std::nullopt : UnreachableFill(options.fill);
    const LoadedImage loaded = LoadImage(file, rules, notice);
    const ImageBuffer& input = loaded.bytes;
    DestinationFile out(destination, PipesOf(options));
    if (format.format == Format::Binary && loaded.format == Format::Binary && wiring.Plain()) {
        // Binary to binary goes at memory speed: the whole image gathered at
        // once, a cache line at a time.
        const ImageBuffer output = options.descramble
                                       ? Descramble(input.Bytes(), wiring)
                                       : Scramble(input.Bytes(), wiring, unreachable);
        out.Write(output.Bytes());
    } else {
        // Records take far longer to read or write than their bytes to
        // compute: the bytes are computed a piece at a time, and no second
        // image is held.
        const ConvertedPieces converted(input.Bytes(), wiring, options.descramble, unreachable);
        WriteImage(out,
                   {converted.Size(),
                    [&](size_t first, std::span<uint8_t> bytes) { converted.Fill(first, bytes); }},
                   format);
    }
    out.Finish();
    if (written)
        written(out.TemporaryPath());
    if (options.verify)
        Verify(out.TemporaryPath(), destination, input.Bytes(), wiring, options.descramble, rules,
               format.format, unreachable);
    out.Commit();
    return 0;
}

} // namespace ravelpin::cli
