#pragma once

#include "image_loader.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ravelpin::cli {

struct OutputFormat {
    Format format = Format::Binary;
    int addressBytes = 0; // S-records: 2, 3 or 4
};

// The format named by --output-format, else the one the destination's
// extension names, else raw binary. Throws UsageError for an unknown name or
// S-records whose addresses cannot reach 2^lines bytes.
OutputFormat ChooseOutputFormat(const std::optional<std::string>& name,
                                const std::string& destination, int lines);

// The image as HEX or S-record text; a binary image is written as it is.
std::string EncodeRecords(std::span<const uint8_t> image, const OutputFormat& format);

} // namespace ravelpin::cli
