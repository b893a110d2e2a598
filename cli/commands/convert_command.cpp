#include "convert_command.h"

#include "cli/cli_errors.h"
#include "cli/files/destination_file.h"
#include "cli/files/source_file.h"
#include "cli/formats/output_format.h"
#include "wiring_options.h"
#include "image_files.h"

#include "remap/image/image_conversion.h"
#include "remap/image/image_sums.h"
#include "remap/records/image_loader.h"
#include "remap/wiring/wiring_checks.h"

#include <algorithm>
#include <vector>

namespace ravelpin::cli {

namespace {

// Reads the finished temporary back as the format it was written in and
// compares it with what was meant.
void Verify(const std::string& temporary, const std::string& destination,
            std::span<const uint8_t> input, const BoardWiring& wiring, bool descramble,
            const LoadRules& rules, Format format, UnreachableFill unreachable)
{
    const ImageBuffer readBack = ReadBack(temporary, destination, rules, format);
    // Undone, the destination must give the input back; a wiring with repeated
    // lines cannot be undone, so its output is computed again and compared.
    if (PermutationProblems(wiring).empty() && wiring.TiedPins() == 0) {
        const ImageBuffer undone = descramble ? Scramble(readBack.Bytes(), wiring)
                                              : Descramble(readBack.Bytes(), wiring);
        ExpectSame(destination, undone.Bytes(), input);
    } else {
        const ImageBuffer computed = descramble ? Descramble(input, wiring)
                                                : Scramble(input, wiring, unreachable);
        ExpectSame(destination, readBack.Bytes(), computed.Bytes());
    }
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
    CheckVerifiable(options);
    if (const std::string refusal = WiringCheckText(wiring, options.descramble); !refusal.empty())
        throw WiringRefusal(options, refusal);

    SourceFile file(source, PipesOf(options));
    const UnreachableFill unreachable =
        options.mirror ? std::nullopt : UnreachableFill(options.fill);
    LoadedImage loaded = LoadSource(file, rules, notice);
    const ImageBuffer& input = loaded.bytes;
    const bool summed = options.sum || options.verify;
    const ImageSums inputSums = summed ? SumsOf(input.Bytes()) : ImageSums{};
    DestinationFile out(destination, PipesOf(options));
    ImageSums outputSums;
    if (format.format == Format::Binary && loaded.format == Format::Binary &&
        WholeImageGather(wiring)) {
        // Binary to binary goes at memory speed: the whole image gathered at
        // once, a cache line at a time.
        const ImageBuffer output = options.descramble
                                       ? Descramble(input.Bytes(), wiring)
                                       : Scramble(input.Bytes(), wiring, unreachable);
        // Unless it is verified, the source is not read again: the kernel
        // hands the pages freed now to the file's cache before any other,
        // where fresh ones must first be zeroed or, in a virtual machine,
        // backed by the host (16 MiB to standard output: the write 2.6 ->
        // 2.2 ms, and none of the 20 ms stalls that one write in seven met).
        if (!options.verify)
            loaded.bytes = ImageBuffer();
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
        const std::string chip = "mémoire à programmer";
        const std::string seen = "vue du microcontrôleur";
        const std::string sums =
            options.descramble
                ? SumLine(inputSums, chip, SumFileName(source, true)) +
                      SumLine(outputSums, seen, SumFileName(destination, false))
                : SumLine(outputSums, chip, SumFileName(destination, false)) +
                      SumLine(inputSums, seen, SumFileName(source, true));
        ShowSums(sums, destination == "-", notice, PipesOf(options));
    }
    return 0;
}

} // namespace ravelpin::cli
