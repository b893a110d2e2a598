#include "convert_command.h"

#include "cli/cli_errors.h"
#include "cli/files/destination_file.h"
#include "cli/files/source_file.h"
#include "cli/formats/output_format.h"
#include "wiring_options.h"

#include "remap/image/image_conversion.h"
#include "remap/image/image_sums.h"
#include "remap/records/hex_text.h"
#include "remap/records/image_loader.h"
#include "remap/wiring/wiring_checks.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace ravelpin::cli {

namespace {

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
        throw VerifyFailure(destination +
                            ": vérification : l'écrit relu est illisible : " + failure.Message());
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
    throw VerifyFailure(destination + ": vérification : elle diffère à l'adresse " +
                        AddressText(at) + " : " + ByteText(undone[at]) + " relu au lieu de " +
                        ByteText(expected[at]) + " ; l'ancienne destination est conservée");
}

// A file's name in a line of sums; the standard streams by what they are.
std::string Named(const std::string& path, bool source)
{
    if (path == "-")
        return source ? "(entrée standard)" : "(sortie standard)";
    return path;
}

// The sums of the chip to burn and of the image the microcontroller sees, a
// line each: "somme 0x3F2A  CRC-32 1a2b3c4d  mémoire à programmer  chip.bin".
std::string SumLines(const ImageSums& chip, const std::string& chipFile, const ImageSums& seen,
                     const std::string& seenFile)
{
    const auto line = [](const ImageSums& sums, const std::string& what, const std::string& file) {
        char figures[48];
        std::snprintf(figures, sizeof figures, "somme 0x%04X  CRC-32 %08x  ", sums.byteSum,
                      sums.crc32);
        return figures + what + "  " + file + "\n";
    };
    return line(chip, "mémoire à programmer", chipFile) +
           line(seen, "vue du microcontrôleur", seenFile);
}

} // namespace

int ConvertCommand(const Options& options, const BoardWiring& wiring,
                   const std::function<void(const std::string&)>& notice,
                   const std::function<void(const std::string&)>& written)
{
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
    const LoadedImage loaded = [&] {
        try {
            return LoadImage(file, rules, notice);
        } catch (const EmptySource& refusal) {
            throw InputRefusal(refusal.Message() +
                               " ; --allow-empty accepte une image vide, entièrement remplie de " +
                               ByteText(options.fill));
        }
    }();
    const ImageBuffer& input = loaded.bytes;
    DestinationFile out(destination, PipesOf(options));
    const bool summed = options.sum || options.verify;
    ImageSums outputSums;
    if (format.format == Format::Binary && loaded.format == Format::Binary && wiring.Plain()) {
        // Binary to binary goes at memory speed: the whole image gathered at
        // once, a cache line at a time.
        const ImageBuffer output = options.descramble
                                       ? Descramble(input.Bytes(), wiring)
                                       : Scramble(input.Bytes(), wiring, unreachable);
        out.Write(output.Bytes());
        if (summed)
            outputSums = SumsOf(output.Bytes());
    } else {
        // Records take far longer to read or write than their bytes to
        // compute: the bytes are computed a piece at a time, and no second
        // image is held.
        const ConvertedPieces converted(input.Bytes(), wiring, options.descramble, unreachable);
        WriteImage(out,
                   {converted.Size(),
                    [&](size_t first, std::span<uint8_t> bytes) { converted.Fill(first, bytes); }},
                   format);
        if (summed) {
            SumCounter counter;
            std::vector<uint8_t> piece(std::min<size_t>(converted.Size(), 65536));
            for (size_t first = 0; first < converted.Size(); first += piece.size()) {
                converted.Fill(first, piece);
                counter.Add(piece);
            }
            outputSums = counter.Sums();
        }
    }
    out.Finish();
    if (written)
        written(out.TemporaryPath());
    if (options.verify)
        Verify(out.TemporaryPath(), destination, input.Bytes(), wiring, options.descramble, rules,
               format.format, unreachable);
    out.Commit();
    if (summed) {
        const ImageSums inputSums = SumsOf(input.Bytes());
        const std::string sums =
            options.descramble
                ? SumLines(inputSums, Named(source, true), outputSums, Named(destination, false))
                : SumLines(outputSums, Named(destination, false), inputSums, Named(source, true));
        // The image itself may be what goes to standard output.
        if (destination == "-")
            for (size_t start = 0; start < sums.size();) {
                const size_t end = sums.find('\n', start);
                notice(sums.substr(start, end - start));
                start = end + 1;
            }
        else
            WriteWiringText("-", sums, PipesOf(options));
    }
    return 0;
}

} // namespace ravelpin::cli
