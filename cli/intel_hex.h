#pragma once

#include "record_text.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ravelpin::cli {

// Reads Intel HEX (records 00 to 05) up to its end-of-file record, handing
// each data record to sink with its absolute address. Throws CheckFailure
// naming the line of a malformed record, or of a missing end record.
void ReadIntelHex(std::string_view text, const DataSink& sink);

// The whole image as Intel HEX: 16-byte data records, extended linear address
// records past 64 KiB, and the end-of-file record.
std::string WriteIntelHex(std::span<const uint8_t> image);

} // namespace ravelpin::cli
