/*
 * Builds the probe image in memory and writes it to the --make-probe path, which must be set since
 * the option is dereferenced at once.
 */
#include "probe_command.h"

#include "cli/files/destination_file.h"
#include "cli/formats/output_format.h"

#include "remap/infer/probe_image.h"
#include "remap/records/image_loader.h"

#include <cstring>

namespace ravelpin::cli {

void WriteProbe(const Options& options, int lines)
{
    const std::string& path = *options.makeProbe;
    const OutputFormat format = ChooseOutputFormat(options.outputFormat, path, lines);
    const ImageBuffer probe = ProbeImage(lines, options.seed);
    const std::span<const uint8_t> bytes = probe.Bytes();
    DestinationFile out(path, PipesOf(options));
    // WriteImage gets the image through the callback, which copies pieces out of probe; probe must
    // stay alive until then.
    WriteImage(out,
               {bytes.size(),
                [&](size_t first, std::span<uint8_t> piece) {
                    std::memcpy(piece.data(), bytes.data() + first, piece.size());
                }},
               format);
    out.Finish();
    out.Commit();
}

} // namespace ravelpin::cli
