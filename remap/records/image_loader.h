#pragma once

#include "byte_stream.h"
#include "record_lines.h"

#include "remap/image/image_buffer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace ravelpin {

// Records when the text, after a UTF-8 byte-order mark and any blank or
// text lines before it, starts its first record line (":" and eight
// hexadecimal digits, or "S", a digit and four); raw binary otherwise. A
// file that looks like records is read as records or refused, never burnt as
// its own text.
Format DetectFormat(std::span<const uint8_t> head);

struct LoadRules {
    int lines = 15;               // the image holds 2^lines bytes
    uint8_t fill = 0xFF;          // for gaps, and the tail of a short binary
    bool strict = false;          // refuse a short binary instead of filling it
    bool allowEmpty = false;      // accept a source without any data
    std::optional<Format> format; // as given, instead of detecting it
};

// The image of 2^lines bytes that the source describes, read as it comes,
// in whatever format it is. Stops reading, and refuses, as soon as a binary
// is longer than the image or a text longer than any records for it could
// be. Throws InputRefusal, its text starting with the source's name ("in.hex:
// ...", "in.hex:12: ..." for a record), for malformed records, data beyond
// the capacity (naming the first such address), different data given twice
// for one address, or no data at all; FileFailure when reading fails or the
// file changes meanwhile. notice() hears of a short binary being filled.
struct LoadedImage {
    ImageBuffer bytes;
    Format format = Format::Binary; // what the source was
};

LoadedImage LoadImage(ByteSource& source, const LoadRules& rules,
                      const std::function<void(const std::string&)>& notice);

} // namespace ravelpin
