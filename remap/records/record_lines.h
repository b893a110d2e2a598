#pragma once

#include "line_refusal.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ravelpin {

enum class Format { Binary, IntelHex, SRecord };

// Receives the data of one record: its first address, its bytes, and the
// number of the line it came from.
using DataSink =
    std::function<void(uint64_t address, std::span<const uint8_t> bytes, uint64_t line)>;

// Receives text as it is made, a piece at a time.
using TextSink = std::function<void(std::string_view piece)>;

// An image of size bytes handed over a piece at a time: fill(first, out)
// puts its bytes first ... first + out.size() - 1 into out.
struct ImagePieces {
    size_t size = 0;
    std::function<void(size_t first, std::span<uint8_t> out)> fill;
};

// Calls visit(first, bytes) for the image's pieces in order, each of up to
// kTextPiece bytes and starting on a multiple of it.
void ForEachPiece(const ImagePieces& image,
                  const std::function<void(size_t first, std::span<const uint8_t>)>& visit);

[[noreturn]] void RecordFailure(uint64_t line, const std::string& what);

// Writers hand their text over in pieces of about this size.
inline constexpr size_t kTextPiece = size_t{64} << 10;

// The longest line a record of 255 data bytes takes, with room to spare.
inline constexpr size_t kMaxRecordLine = 1024;

// Cuts text handed in pieces into lines, counted from 1, without their line
// end and trailing blanks, for visit(number, line); visit returns false to
// stop. A DOS end-of-file byte (0x1A) ends the text, as it did under DOS. A
// line longer than kMaxRecordLine is refused, so no input makes it grow
// without end.
class LineSplitter {
public:
    using Visit = std::function<bool(uint64_t number, std::string_view line)>;
    explicit LineSplitter(Visit visit) : visit_(std::move(visit)) {}

    // Returns false once visit has stopped or the text has ended.
    bool Feed(std::string_view piece);
    // Hands over a last line that had no line end.
    void End();
    uint64_t Lines() const { return number_; }

private:
    bool Hand(std::string_view line);

    Visit visit_;
    std::string partial_;
    uint64_t number_ = 0;
    bool stopped_ = false;
};

// What the two record formats share, a line at a time: blank lines are
// skipped; after the end record, other text is ignored but a record is
// refused, as its data would be lost; a record's hexadecimal digits are
// decoded and its frame (length and checksum) checked. Each format reads
// the fields of its records. Throws LineRefusal naming the line at fault.
class RecordLineReader {
public:
    explicit RecordLineReader(DataSink sink) : sink_(std::move(sink)) {}
    virtual ~RecordLineReader() = default;

    bool Line(uint64_t number, std::string_view line);

protected:
    // One record line: neither blank nor after the end.
    virtual void Record(uint64_t number, std::string_view line) = 0;

    // The bytes that digits give, once their frame is right: the first byte
    // counts the `counted` bytes that follow after `uncounted` more, and is
    // at least `minimum`; all of them add up to sum, modulo 256.
    std::span<const uint8_t> FramedBytes(uint64_t number, std::string_view digits,
                                         size_t uncounted, size_t minimum, uint8_t sum);

    void Ended() { ended_ = true; }
    bool HasEnded() const { return ended_; }

    DataSink sink_;

private:
    std::vector<uint8_t> bytes_; // the current line's, reused
    bool ended_ = false;
};

// Reads a whole text with a record reader (IntelHexReader, SRecordReader).
template <class Reader> void ReadRecordText(std::string_view text, Reader& reader)
{
    LineSplitter lines(
        [&](uint64_t number, std::string_view line) { return reader.Line(number, line); });
    lines.Feed(text);
    lines.End();
    reader.End(lines.Lines());
}

// The format a line of text starts: Intel HEX for ":" and eight hexadecimal
// digits, S-records for "S", a digit and four hexadecimal digits, else
// Binary.
Format RecordLineFormat(std::string_view line);

// Puts into bytes the bytes written as pairs of hexadecimal digits (a
// reader's buffer, reused from line to line). Throws InputRefusal.
void HexBytes(std::string_view digits, std::vector<uint8_t>& bytes);

void AppendHexByte(std::string& text, uint8_t byte);

} // namespace ravelpin
