#pragma once

#include "byte_stream.h"
#include "record_lines.h"

#include "remap/exception.h"
#include "remap/image/image_buffer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ravelpin {

// Records when the text, after a UTF-8 byte-order mark and any blank or
// text lines before it, starts its first record line (":" and eight
// hexadecimal digits, or "S", a digit and four); raw binary otherwise. A
// file that looks like records is read as records or refused, never burnt as
// its own text.
Format DetectFormat(std::span<const uint8_t> head);

// The first bytes of a source, as many as DetectFormat needs for an image of
// 2^lines bytes: at most one byte more than a binary for it.
std::vector<uint8_t> ReadHead(ByteSource& source, int lines);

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
// the capacity (naming the first such address) or different data given
// twice for one address; EmptySource, once the whole source has been read,
// for no data at all unless the rules allow it; what the source throws when
// reading fails or the file changes meanwhile. notice() hears of a short
// binary being filled.
class EmptySource : public InputRefusal {
public:
    using InputRefusal::InputRefusal;
};

struct LoadedImage {
    ImageBuffer bytes;
    Format format = Format::Binary; // what the source was
};

LoadedImage LoadImage(ByteSource& source, const LoadRules& rules,
                      const std::function<void(const std::string&)>& notice);

// The image that a source of records describes, as LoadImage reads it, once
// its head has been read and found to start records of format.
ImageBuffer LoadRecords(ByteSource& source, std::span<const uint8_t> head, Format format,
                        const LoadRules& rules);

} // namespace ravelpin
