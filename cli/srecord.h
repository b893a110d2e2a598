#pragma once

#include "record_text.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ravelpin::cli {

// Reads Motorola S-records (S0 to S9 but the reserved S4) up to the
// termination record, if any (it only gives a start address), handing each
// data record to sink. A count record (S5, S6) must match the data records
// before it. Throws CheckFailure naming the line of a malformed record.
void ReadSRecords(std::string_view text, const DataSink& sink);

// The whole image as S-records with addresses of addressBytes bytes (2: S1
// and S9, 3: S2 and S8, 4: S3 and S7): a header, 16-byte data records, a
// count record and the termination.
std::string WriteSRecords(std::span<const uint8_t> image, int addressBytes);

} // namespace ravelpin::cli
