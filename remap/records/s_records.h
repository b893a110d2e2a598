#pragma once

#include "record_lines.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace ravelpin {

// Reads Motorola S-records (S0 to S9 but the reserved S4) a line at a time,
// handing each data record to sink. A count record (S5, S6) must match the
// data records before it. The file must show its end, as Intel HEX must: by
// a termination record (S7, S8, S9), after which records are refused and
// other text ignored, or by a count record as its last record, as srec_cat
// writes when there is no start address. Throws LineRefusal naming the
// line at fault.
class SRecordReader : public RecordLineReader {
public:
    using RecordLineReader::RecordLineReader;

    // After the last of `lines` lines.
    void End(uint64_t lines) const;

private:
    void Record(uint64_t number, std::string_view line) override;

    uint32_t dataRecords_ = 0;
    int lastType_ = -1;
};

// A whole text through an SRecordReader.
void ReadSRecords(std::string_view text, const DataSink& sink);

// The whole image as S-records, a piece at a time, with addresses of
// addressBytes bytes (2: S1 and S9, 3: S2 and S8, 4: S3 and S7): a header,
// 16-byte data records, a count record and the termination.
void WriteSRecords(const ImagePieces& image, int addressBytes, const TextSink& sink);

} // namespace ravelpin
