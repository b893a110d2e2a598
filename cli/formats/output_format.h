#pragma once

#include "remap/records/byte_stream.h"
#include "remap/records/record_lines.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ravelpin::cli {

struct OutputFormat {
    Format format = Format::Binary;
    int addressBytes = 0; // S-records: 2, 3 or 4
};

// The format --input-format names. Throws UsageError for an unknown name.
Format InputFormat(const std::string& name);

// The format named by --output-format, else the one the destination's
// extension names, else raw binary. Throws UsageError for an unknown name or
// S-records whose addresses cannot reach 2^lines bytes.
OutputFormat ChooseOutputFormat(const std::optional<std::string>& name,
                                const std::string& destination, int lines);

// Hands the image to sink as records of the format (Intel HEX or
// S-records), a piece at a time.
void EncodeRecords(const ImagePieces& image, const OutputFormat& format, const TextSink& sink);

// Writes an image, a piece at a time, in the format.
void WriteImage(ByteSink& out, const ImagePieces& image, const OutputFormat& format);

} // namespace ravelpin::cli
