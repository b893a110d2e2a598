#pragma once

#include "image_buffer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ravelpin::cli {

enum class Format { Binary, IntelHex, SRecord };

// Intel HEX or S-records when the content is text whose first record starts
// with ":" or "S" and a digit; raw binary otherwise.
Format DetectFormat(std::span<const uint8_t> content);

struct LoadRules {
    int lines = 15;      // the image holds 2^lines bytes
    uint8_t fill = 0xFF; // for gaps, and the tail of a short binary
    bool strict = false; // refuse a short binary instead of filling it
};

// An image of 2^lines bytes: the content itself when it is exactly that,
// else bytes of its own.
struct LoadedImage {
    std::optional<ImageBuffer> own;
    std::span<const uint8_t> bytes;
};

// The image of 2^lines bytes that content describes, in whatever format it
// is; it may refer to content. Throws CheckFailure for malformed records,
// data beyond the capacity (naming the first such address) or data given
// twice; notice() hears of a short binary being filled.
LoadedImage LoadImage(std::span<const uint8_t> content, const LoadRules& rules,
                      const std::function<void(const std::string&)>& notice);

// "0x00ABCD"
std::string AddressText(uint64_t address);

} // namespace ravelpin::cli
