/*
 * Converts between Intel HEX text and memory bytes. On reading, Record checks one line's frame and
 * acts on its type: data goes to the sink at an address built from the current base, while types
 * 02 and 04 change that base for the records after them, so lines must come in file order. End is
 * called after the last line to make sure that the end record was seen. On writing, the image is
 * fetched and turned into text piece by piece.
 */
#include "intel_hex.h"

#include <algorithm>

namespace ravelpin {

namespace {

constexpr size_t kRecordBytes = 16;

uint32_t Word(std::span<const uint8_t> bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at] << 8 | bytes[at + 1]);
}

void AppendRecord(std::string& text, uint8_t type, uint16_t address, std::span<const uint8_t> data)
{
    const auto count = static_cast<uint8_t>(data.size());
    // The sum is kept modulo 256 and its negative written last, so that all bytes of the record
    // add up to 0: the end record sums to 1 and gets FF.
    auto sum = static_cast<uint8_t>(count + (address >> 8) + (address & 0xFF) + type);
    text += ':';
    AppendHexByte(text, count);
    AppendHexByte(text, static_cast<uint8_t>(address >> 8));
    AppendHexByte(text, static_cast<uint8_t>(address));
    AppendHexByte(text, type);
    for (uint8_t byte : data) {
        AppendHexByte(text, byte);
        sum = static_cast<uint8_t>(sum + byte);
    }
    AppendHexByte(text, static_cast<uint8_t>(-sum));
    text += '\n';
}

} // namespace

void IntelHexReader::Record(uint64_t number, std::string_view line)
{
    if (line.front() != ':')
        RecordFailure(number, "un enregistrement Intel HEX commence par « : »");
    // Count, address (2), type, data, checksum: all adding up to 0.
    const std::span<const uint8_t> bytes = FramedBytes(number, line.substr(1), 5, 0, 0);

    const uint8_t count = bytes[0];
    const uint32_t offset = Word(bytes, 1);
    const uint8_t type = bytes[3];
    const auto expectLength = [&](uint8_t length) {
        if (count != length)
            RecordFailure(number, "longueur incorrecte pour un enregistrement de type 0" +
                                      std::to_string(type));
    };
    switch (type) {
    case 0x00: {
        const std::span<const uint8_t> data(bytes.data() + 4, count);
        // The latest of the 02 and 04 records decides which base applies; the other base is kept
        // but not used.
        if (!segmented_) {
            sink_(uint64_t{linearBase_} + offset, data, number);
            break;
        }
        // Segment addressing wraps within its 64 KiB segment.
        const uint32_t first = std::min<uint32_t>(count, 0x10000 - offset);
        // With offset 0xFFF8 and 16 bytes, first is 8: eight bytes end the segment and the other
        // eight go to its start.
        sink_(uint64_t{segmentBase_} + offset, data.first(first), number);
        if (first < count)
            sink_(segmentBase_, data.subspan(first), number);
        break;
    }
    case 0x01:
        expectLength(0);
        Ended();
        break;
    case 0x02:
        expectLength(2);
        // A segment counts in units of 16 bytes: 0x1000 gives base 0x10000.
        segmentBase_ = Word(bytes, 4) << 4;
        segmented_ = true;
        break;
    case 0x04:
        expectLength(2);
        linearBase_ = Word(bytes, 4) << 16;
        segmented_ = false;
        break;
    case 0x03:
    case 0x05:
        expectLength(4); // start addresses mean nothing to a memory image
        break;
    default: RecordFailure(number, "type d'enregistrement inconnu " + std::to_string(type));
    }
}

void IntelHexReader::End(uint64_t lines) const
{
    // The failure is placed on the line after the last, where the end record was expected.
    if (!HasEnded())
        RecordFailure(lines + 1, "fin du fichier sans enregistrement de fin (:00000001FF)");
}

void ReadIntelHex(std::string_view text, const DataSink& sink)
{
    IntelHexReader reader(sink);
    ReadRecordText(text, reader);
}

void WriteIntelHex(const ImagePieces& image, const TextSink& sink)
{
    std::string text;
    text.reserve(kTextPiece * 3);
    ForEachPiece(image, [&](size_t first, std::span<const uint8_t> piece) {
        for (size_t offset = 0; offset < piece.size(); offset += kRecordBytes) {
            const size_t at = first + offset;
            // Data records carry 16 address bits, so each 64 KiB block of a larger image, the
            // first included, is preceded by its upper half: 0x00020000 gives 00 02.
            if (at % 0x10000 == 0 && image.size > 0x10000) {
                const uint8_t upper[2] = {static_cast<uint8_t>(at >> 24),
                                          static_cast<uint8_t>(at >> 16)};
                AppendRecord(text, 0x04, 0, upper);
            }
            AppendRecord(text, 0x00, static_cast<uint16_t>(at & 0xFFFF),
                         piece.subspan(offset, std::min(kRecordBytes, piece.size() - offset)));
        }
        sink(text);
        text.clear();
    });
    AppendRecord(text, 0x01, 0, {});
    sink(text);
}

} // namespace ravelpin
