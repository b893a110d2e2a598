/*
 * Converts between the image the microcontroller sees and the contents of the memories on a 16-bit
 * bus, in either direction. Options and wiring are checked first, then the sources are loaded,
 * converted in memory and written to files not yet in place. With --verify these are read back,
 * and the conversion is undone to compare with the input. The destinations are replaced once all
 * that has succeeded, and the sums come last. Keep this order: a failure before the commits leaves
 * the old files as they were.
 */
#include "word_convert_command.h"

#include "cli/cli_errors.h"
#include "cli/files/destination_file.h"
#include "cli/files/source_file.h"
#include "cli/formats/output_format.h"
#include "image_files.h"
#include "wiring_options.h"

#include "remap/image/word_conversion.h"
#include "remap/wiring/wiring_checks.h"

#include <memory>
#include <vector>

namespace ravelpin::cli {

namespace {

// The spans point into the buffers, which must outlive them.
std::vector<std::span<const uint8_t>> Spans(const std::vector<ImageBuffer>& buffers)
{
    std::vector<std::span<const uint8_t>> spans;
    for (const auto& buffer : buffers)
        spans.push_back(buffer.Bytes());
    return spans;
}

// What each memory holds, in the sums and the messages.
std::string MemoryName(const WordChips& chips, size_t memory)
{
    if (!chips.pair)
        return "mémoire de 16 bits";
    return memory == 0 ? "mémoire D0-D7" : "mémoire D8-D15";
}

} // namespace

int ConvertWordsCommand(const Options& options, const WordWiring& wiring,
                        const std::function<void(const std::string&)>& notice,
                        const std::function<void(const std::string&)>& written)
{
    // These checks come before a source is opened, so a missing byte order or a refused wiring
    // stops the command without reading an image.
    const ByteOrder order = ImageByteOrder(options);
    if (const std::string refusal = WordWiringCheckText(wiring); !refusal.empty())
        throw WiringRefusal(options, refusal);
    const WordChips chips{options.pair.has_value(), options.chipByteOrder.value_or(ByteOrder::Little)};
    const std::vector<std::string> sources = options.Sources();
    const std::vector<std::string> destinations = options.Destinations();
    CheckVerifiable(options);
    // wiring.lines counts word addresses, while the image is counted in bytes. With 17 lines the
    // image has 18, or 256 KiB; a memory of a pair has 17, or 128 KiB, and a word-wide one has 18
    // like the image.
    const int imageLines = wiring.lines + 1;
    const int memoryLines = chips.pair ? wiring.lines : imageLines;
    // --mirror passes no fill value for the cells the bus cannot reach; otherwise they are given
    // the fill byte.
    const UnreachableFill unreachable =
        options.mirror ? std::nullopt : UnreachableFill(options.fill);

    std::vector<ImageBuffer> inputs;
    for (const std::string& source : sources) {
        SourceFile file(source, PipesOf(options));
        // The sources are memory contents when descrambling and the full image otherwise, so the
        // expected size differs.
        const LoadRules rules{options.descramble ? memoryLines : imageLines, options.fill,
                              options.strict, options.allowEmpty, options.inputFormat};
        inputs.push_back(LoadSource(file, rules, notice).bytes);
    }
    std::vector<ImageBuffer> outputs;
    // Descrambling joins one or two memories into a single image; scrambling yields one buffer per
    // memory, in the order of the destinations.
    if (options.descramble)
        outputs.push_back(DescrambleWords(Spans(inputs), wiring, order, chips));
    else
        outputs = ScrambleWords(inputs[0].Bytes(), wiring, order, chips, unreachable);

    // Every output is written and checked before any replaces its old file.
    const int outputLines = options.descramble ? imageLines : memoryLines;
    // Holds the files, finished but not committed, until the checks below have passed.
    std::vector<std::unique_ptr<DestinationFile>> files;
    std::vector<Format> formats;
    for (size_t n = 0; n < destinations.size(); ++n) {
        const OutputFormat format =
            ChooseOutputFormat(options.outputFormat, destinations[n], outputLines);
        files.push_back(std::make_unique<DestinationFile>(destinations[n], PipesOf(options)));
        const std::span<const uint8_t> bytes = outputs[n].Bytes();
        // Binary goes out in one write; the other formats fetch the bytes in pieces through the
        // callback.
        if (format.format == Format::Binary)
            files.back()->Write(bytes);
        else
            WriteImage(*files.back(),
                       {bytes.size(),
                        [&](size_t first, std::span<uint8_t> piece) {
                            std::copy_n(bytes.begin() + static_cast<ptrdiff_t>(first),
                                        piece.size(), piece.begin());
                        }},
                       format);
        files.back()->Finish();
        formats.push_back(format.format);
        if (written)
            written(files.back()->TemporaryPath());
    }
    if (options.verify) {
        std::vector<ImageBuffer> readBack;
        for (size_t n = 0; n < destinations.size(); ++n) {
            // The new bytes are still under the temporary path, while messages name the
            // destination. The format just written is passed along, so it need not be worked out
            // again.
            readBack.push_back(ReadBack(files[n]->TemporaryPath(), destinations[n],
                                        {outputLines, options.fill, false, false, {}},
                                        formats[n]));
            ExpectSame(destinations[n], readBack[n].Bytes(), outputs[n].Bytes());
        }
        // Undone, what was read back must give the input again.
        bool tied = false;
        // A negative entry is an address pin tied to a level rather than to a line. Undoing the
        // conversion may then not give the input back, so that comparison is skipped; the
        // read-back above has still been checked.
        for (const ChipAddress& chip : wiring.chips)
            for (const int line : chip.address)
                tied = tied || line < 0;
        if (!tied) {
            // The opposite conversion, run on what was read back. An image gives one buffer per
            // memory and the memories give one image, so undone matches inputs in number and
            // order.
            const std::vector<ImageBuffer> undone =
                options.descramble ? ScrambleWords(readBack[0].Bytes(), wiring, order, chips)
                                   : [&] {
                                         std::vector<ImageBuffer> image;
                                         image.push_back(DescrambleWords(Spans(readBack), wiring,
                                                                         order, chips));
                                         return image;
                                     }();
            for (size_t n = 0; n < sources.size(); ++n)
                ExpectSame(destinations[0], undone[n].Bytes(), inputs[n].Bytes());
        }
    }
    for (auto& file : files)
        file->Commit();

    if (options.sum || options.verify) {
        // What the memories hold is the input when descrambling and the output otherwise; the
        // image is on the other side.
        const auto& memories = options.descramble ? inputs : outputs;
        const auto& memoryFiles = options.descramble ? sources : destinations;
        std::string lines;
        for (size_t n = 0; n < memories.size(); ++n) {
            const std::string what = MemoryName(chips, n) + " à programmer";
            const std::string file = SumFileName(memoryFiles[n], options.descramble);
            const ImageSums sums = SumsOf(memories[n].Bytes());
            // A word-wide part also gets a sum over its 16-bit words, taken in the chip's byte
            // order; the memories of a pair get the byte sums alone.
            lines += chips.pair ? SumLine(sums, what, file)
                                : WordSumLine(sums, WordSum(memories[n].Bytes(), chips.order),
                                              what, file);
        }
        const auto& image = options.descramble ? outputs[0] : inputs[0];
        const std::string& imageFile = options.descramble ? destinations[0] : sources[0];
        lines += SumLine(SumsOf(image.Bytes()), "vue du microcontrôleur",
                         SumFileName(imageFile, !options.descramble));
        bool streamed = false;
        // Tells ShowSums whether an image went to standard output.
        for (const std::string& destination : destinations)
            streamed = streamed || destination == "-";
        ShowSums(lines, streamed, notice, PipesOf(options));
    }
    return 0;
}

} // namespace ravelpin::cli
