#pragma once

#include "record_lines.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace ravelpin {

// Reads Intel HEX (records 00 to 05) a line at a time up to its end-of-file
// record, handing each data record to sink with its absolute address. After
// the end, blank lines and other text are ignored, but a record is refused:
// data there would be lost. Throws LineRefusal naming the line of a
// malformed record, or of a missing end record.
class IntelHexReader : public RecordLineReader {
public:
    using RecordLineReader::RecordLineReader;

    // After the last of `lines` lines.
    void End(uint64_t lines) const;

private:
    void Record(uint64_t number, std::string_view line) override;

    uint32_t linearBase_ = 0;
    uint32_t segmentBase_ = 0;
    bool segmented_ = false;
};

// A whole text through an IntelHexReader.
void ReadIntelHex(std::string_view text, const DataSink& sink);

// The whole image as Intel HEX, a piece at a time: 16-byte data records,
// extended linear address records past 64 KiB, and the end-of-file record.
void WriteIntelHex(const ImagePieces& image, const TextSink& sink);

} // namespace ravelpin
