#pragma once

#include "cli/cli_options.h"
#include "cli/files/destination_file.h"
#include "cli/formats/output_format.h"

#include <string>

namespace ravelpin::cli {

// Refuses a command that would write over one of its own inputs or write
// two outputs into one file. Throws InputRefusal.
void CheckPaths(const Options& options);

// Writes a wiring file's text to path, or "-" for standard output, in place
// once complete.
void WriteWiringText(const std::string& path, const std::string& text,
                     NamedPipes pipes = NamedPipes::Refused);

// Writes an image, a piece at a time, in the format.
void WriteImage(DestinationFile& out, const ImagePieces& image, const OutputFormat& format);

} // namespace ravelpin::cli
