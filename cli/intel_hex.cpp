/*
 * Converts between Intel HEX text and bytes in memory. Reading goes line by line, checks a
 * record's length and checksum before using its fields, and keeps a base address that records 02
 * and 04 set for the data records after them. Data goes to the sink as it is met, so a failure on
 * a later line comes after earlier data was handed over. Writing cuts the image into records at
 * rising addresses and computes each checksum along the way.
 */
#include "intel_hex.h"

#include "cli_errors.h"

#include <numeric>

namespace ravelpin::cli {

namespace {

constexpr size_t kRecordBytes = 16;

// Big-endian: bytes 12 34 give 0x1234. There is no bounds check, so the caller must have checked
// the record's length first.
uint32_t Word(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at] << 8 | bytes[at + 1]);
}

// The count field is one byte, so data must not exceed 255 bytes.
void AppendRecord(std::string& text, uint8_t type, uint16_t address, std::span<const uint8_t> data)
{
    const auto count = static_cast<uint8_t>(data.size());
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
    // The two's complement makes all the record's bytes sum to 0 modulo 256: the end record 00 00
    // 00 01 gets FF.
    AppendHexByte(text, static_cast<uint8_t>(-sum));
    text += '\n';
}

} // namespace

void ReadIntelHex(std::string_view text, const DataSink& sink)
{
    // With both bases at zero, a file without 02 or 04 records is addressed by its 16-bit offsets
    // alone.
    uint32_t linearBase = 0;
    uint32_t segmentBase = 0;
    bool segmented = false;
    bool ended = false;
    int lastLine = 0;
    ForEachLine(text, [&](int number, std::string_view line) {
        lastLine = number;
        if (line.empty())
            return true;
        if (line.front() != ':')
            RecordFailure(number, "un enregistrement Intel HEX commence par « : »");
        std::vector<uint8_t> bytes;
        try {
            bytes = HexBytes(line.substr(1));
        } catch (const CheckFailure& failure) {
            RecordFailure(number, failure.Message());
        }
        // Five bytes are the least a record has: count, two of address, type and checksum. Testing
        // that first also keeps bytes[0] from being read when the line holds only a colon.
        if (bytes.size() < 5 || bytes.size() < 5u + bytes[0])
            RecordFailure(number, "enregistrement tronqué");
        if (bytes.size() > 5u + bytes[0])
            RecordFailure(number, "enregistrement plus long que sa longueur");
        if (std::accumulate(bytes.begin(), bytes.end(), 0u) % 256 != 0)
            RecordFailure(number, "somme de contrôle incorrecte");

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
            if (!segmented) {
                sink(uint64_t{linearBase} + offset, data, number);
                break;
            }
            // Segment addressing wraps within its 64 KiB segment.
            const uint32_t first = std::min<uint32_t>(count, 0x10000 - offset);
            // With offset 0xFFF8 and 16 bytes, the first 8 go to the segment's end and the other 8
            // to its start, at segmentBase.
            sink(uint64_t{segmentBase} + offset, data.first(first), number);
            if (first < count)
                sink(segmentBase, data.subspan(first), number);
            break;
        }
        case 0x01:
            expectLength(0);
            ended = true;
            return false;
        case 0x02:
            expectLength(2);
            // A segment value counts 16-byte paragraphs: 0x1000 gives base 0x10000.
            segmentBase = Word(bytes, 4) << 4;
            segmented = true;
            break;
        case 0x04:
            expectLength(2);
            linearBase = Word(bytes, 4) << 16;
            // The latest of the 02 and 04 records decides how the data after it is addressed.
            segmented = false;
            break;
        case 0x03:
        case 0x05:
            expectLength(4); // start addresses mean nothing to a memory image
            break;
        default: RecordFailure(number, "type d'enregistrement inconnu " + std::to_string(type));
        }
        return true;
    });
    if (!ended)
        RecordFailure(lastLine + 1, "fin du fichier sans enregistrement de fin (:00000001FF)");
}

std::string WriteIntelHex(std::span<const uint8_t> image)
{
    std::string text;
    // A full data record takes 44 characters: colon, 2 of count, 4 of address, 2 of type, 32 of
    // data, 2 of checksum and the line end.
    text.reserve(image.size() / kRecordBytes * 44 + 64);
    for (size_t at = 0; at < image.size(); at += kRecordBytes) {
        // An image of exactly 64 KiB gets no 04 record; a larger one gets one at each 64 KiB
        // boundary, address 0 included. As 16 divides 0x10000, no data record crosses a boundary.
        if (at % 0x10000 == 0 && image.size() > 0x10000) {
            const uint8_t upper[2] = {static_cast<uint8_t>(at >> 24),
                                      static_cast<uint8_t>(at >> 16)};
            AppendRecord(text, 0x04, 0, upper);
        }
        AppendRecord(text, 0x00, static_cast<uint16_t>(at & 0xFFFF),
                     image.subspan(at, std::min(kRecordBytes, image.size() - at)));
    }
    AppendRecord(text, 0x01, 0, {});
    return text;
}

} // namespace ravelpin::cli
