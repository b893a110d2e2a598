/*
 * Turns S-record text into data for a sink, and an image into S-record text. When reading, the
 * base class passes Record the lines that matter, and End runs once after the last of them to
 * check that the text was finished. The reader carries the data record count and the last record
 * type from line to line. When writing, AppendRecord builds each record and the text leaves once
 * per image piece.
 */
#include "s_records.h"

#include <algorithm>

namespace ravelpin {

namespace {

constexpr size_t kRecordBytes = 16;

// Address bytes of each record type, S0 to S9; 0 for the reserved S4.
constexpr int kAddressBytes[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};

uint32_t BigEndian(std::span<const uint8_t> bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int n = 0; n < size; ++n)
        value = value << 8 | bytes[at + static_cast<size_t>(n)];
    return value;
}

void AppendRecord(std::string& text, int type, uint32_t address, int addressBytes,
                  std::span<const uint8_t> data)
{
    // The count covers the address, the data and the checksum byte: 16 data bytes at a two-byte
    // address give 2 + 16 + 1 = 19, written 13.
    const auto count = static_cast<uint8_t>(addressBytes + static_cast<int>(data.size()) + 1);
    uint8_t sum = count;
    text += 'S';
    text += static_cast<char>('0' + type);
    AppendHexByte(text, count);
    for (int n = addressBytes - 1; n >= 0; --n) {
        const auto byte = static_cast<uint8_t>(address >> (8 * n));
        AppendHexByte(text, byte);
        sum = static_cast<uint8_t>(sum + byte);
    }
    for (uint8_t byte : data) {
        AppendHexByte(text, byte);
        sum = static_cast<uint8_t>(sum + byte);
    }
    // The complement brings the sum to the 0xFF that Record demands. An S5 for one record adds 03
    // + 00 + 01 = 04, so it ends in FB.
    AppendHexByte(text, static_cast<uint8_t>(~sum));
    text += '\n';
}

} // namespace

void SRecordReader::Record(uint64_t number, std::string_view line)
{
    if (line.size() < 2 || line[0] != 'S' || line[1] < '0' || line[1] > '9')
        RecordFailure(number, "un enregistrement S commence par « S » et un chiffre");
    const int type = line[1] - '0';
    if (kAddressBytes[type] == 0)
        RecordFailure(number, "type d'enregistrement inconnu S" + std::to_string(type));
    // Count, address, data, checksum: all adding up to 0xFF.
    const auto addressBytes = static_cast<size_t>(kAddressBytes[type]);
    const std::span<const uint8_t> bytes =
        FramedBytes(number, line.substr(2), 1, addressBytes + 1, 0xFF);

    const uint32_t address = BigEndian(bytes, 1, kAddressBytes[type]);
    // Leaves out the count, address and checksum. The minimum given to FramedBytes keeps this
    // length from wrapping below zero.
    const std::span<const uint8_t> data(bytes.data() + 1 + addressBytes,
                                        bytes.size() - 2 - addressBytes);
    lastType_ = type;
    switch (type) {
    case 1:
    case 2:
    case 3:
        sink_(address, data, number);
        ++dataRecords_;
        break;
    case 5:
    case 6:
        if (!data.empty())
            RecordFailure(number, "enregistrement de comptage avec des données");
        // The total is cut to the width of the field: after 65538 data records an S5 must say 2.
        if (address != (dataRecords_ & (type == 5 ? 0xFFFFu : 0xFFFFFFu)))
            RecordFailure(number, "le comptage annonce " + std::to_string(address) +
                                      " enregistrements de données, il y en a " +
                                      std::to_string(dataRecords_));
        break;
    case 7:
    case 8:
    case 9: Ended(); break;
    default: // S0, the header, names the file and holds no memory data
        break;
    }
}

void SRecordReader::End(uint64_t lines) const
{
    // Empty text is refused too, as lastType_ is still -1. A count record followed by more data no
    // longer serves as the end.
    if (!HasEnded() && lastType_ != 5 && lastType_ != 6)
        RecordFailure(lines + 1, "fin du fichier sans enregistrement de fin (S7, S8, S9) "
                                 "ni de comptage (S5, S6)");
}

void ReadSRecords(std::string_view text, const DataSink& sink)
{
    SRecordReader reader(sink);
    ReadRecordText(text, reader);
}

void WriteSRecords(const ImagePieces& image, int addressBytes, const TextSink& sink)
{
    static constexpr uint8_t kHeader[] = {'r', 'a', 'v', 'e', 'l', 'p', 'i', 'n'};
    std::string text;
    // Room for a full piece at the widest address: 4096 records of 47 characters make 192512,
    // under 196608.
    text.reserve(kTextPiece * 3);
    AppendRecord(text, 0, 0, 2, kHeader);
    const int dataType = addressBytes - 1;
    uint32_t records = 0;
    ForEachPiece(image, [&](size_t first, std::span<const uint8_t> piece) {
        for (size_t offset = 0; offset < piece.size(); offset += kRecordBytes, ++records)
            AppendRecord(text, dataType, static_cast<uint32_t>(first + offset), addressBytes,
                         piece.subspan(offset, std::min(kRecordBytes, piece.size() - offset)));
        sink(text);
        text.clear();
    });
    // An S5 holds a two-byte count, so an image of 1 MiB, with 65536 records, needs an S6.
    if (records <= 0xFFFF)
        AppendRecord(text, 5, records, 2, {});
    else
        AppendRecord(text, 6, records, 3, {});
    // Pairs the termination with the address size: 2 gives S9, 3 gives S8, 4 gives S7.
    AppendRecord(text, 11 - addressBytes, 0, addressBytes, {});
    sink(text);
}

} // namespace ravelpin
