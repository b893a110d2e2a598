/*
 * Converts between Motorola S-record text and bytes in memory. The digit after the S sets how many
 * address bytes follow, which kAddressBytes gives the reader, and the writer picks its types from
 * the address size by arithmetic. Reading checks each record's length and checksum, passes data to
 * the sink at once and counts data records, so that a count record can be compared with those met
 * so far.
 */
#include "srecord.h"

#include "cli_errors.h"

#include <numeric>

namespace ravelpin::cli {

namespace {

constexpr size_t kRecordBytes = 16;

// Address bytes of each record type, S0 to S9; 0 for the reserved S4.
constexpr int kAddressBytes[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};

// Bytes 00 12 34 with size 3 give 0x1234. size is at most 4, and the caller has checked that the
// bytes are there.
uint32_t BigEndian(const std::vector<uint8_t>& bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int n = 0; n < size; ++n)
        value = value << 8 | bytes[at + static_cast<size_t>(n)];
    return value;
}

void AppendRecord(std::string& text, int type, uint32_t address, int addressBytes,
                  std::span<const uint8_t> data)
{
    // The count covers address, data and checksum: 2 + 16 + 1 = 19, written 13, for a full S1
    // record. It must fit in one byte, which limits data to 254 - addressBytes bytes.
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
    // The ones' complement makes all bytes, count included, sum to 0xFF modulo 256: 03 00 00 gets
    // FC.
    AppendHexByte(text, static_cast<uint8_t>(~sum));
    text += '\n';
}

} // namespace

void ReadSRecords(std::string_view text, const DataSink& sink)
{
    uint32_t dataRecords = 0;
    ForEachLine(text, [&](int number, std::string_view line) {
        if (line.empty())
            return true;
        if (line.size() < 2 || line[0] != 'S' || line[1] < '0' || line[1] > '9')
            RecordFailure(number, "un enregistrement S commence par « S » et un chiffre");
        const int type = line[1] - '0';
        if (kAddressBytes[type] == 0)
            RecordFailure(number, "type d'enregistrement inconnu S" + std::to_string(type));
        std::vector<uint8_t> bytes;
        try {
            bytes = HexBytes(line.substr(2));
        } catch (const CheckFailure& failure) {
            RecordFailure(number, failure.Message());
        }
        const auto addressBytes = static_cast<size_t>(kAddressBytes[type]);
        // The count leaves itself out, hence the 1 added to it. Requiring room for the address and
        // checksum keeps the data length computed below from going under zero.
        if (bytes.empty() || bytes.size() < 1u + bytes[0] || bytes[0] < addressBytes + 1)
            RecordFailure(number, "enregistrement tronqué");
        if (bytes.size() > 1u + bytes[0])
            RecordFailure(number, "enregistrement plus long que sa longueur");
        if (std::accumulate(bytes.begin(), bytes.end(), 0u) % 256 != 0xFF)
            RecordFailure(number, "somme de contrôle incorrecte");

        const uint32_t address = BigEndian(bytes, 1, kAddressBytes[type]);
        // The data lies between address and checksum: an S1 record of 20 bytes has 20 - 2 - 2 =
        // 16.
        const std::span<const uint8_t> data(bytes.data() + 1 + addressBytes,
                                            bytes.size() - 2 - addressBytes);
        switch (type) {
        case 1:
        case 2:
        case 3:
            sink(address, data, number);
            ++dataRecords;
            break;
        case 5:
        case 6:
            if (!data.empty())
                RecordFailure(number, "enregistrement de comptage avec des données");
            // A count record's address field holds the count, cut to 16 bits in S5 and 24 in S6:
            // after 65537 data records, an S5 must say 1.
            if (address != (dataRecords & (type == 5 ? 0xFFFFu : 0xFFFFFFu)))
                RecordFailure(number, "le comptage annonce " + std::to_string(address) +
                                          " enregistrements de données, il y en a " +
                                          std::to_string(dataRecords));
            break;
        case 7:
        case 8:
        // Stops the reading, so lines after the termination aren't looked at.
        case 9: return false;
        default: // S0, the header, names the file and holds no memory data
            break;
        }
        return true;
    });
}

std::string WriteSRecords(std::span<const uint8_t> image, int addressBytes)
{
    static constexpr uint8_t kHeader[] = {'r', 'a', 'v', 'e', 'l', 'p', 'i', 'n'};
    std::string text;
    text.reserve(image.size() / kRecordBytes * 46 + 64);
    AppendRecord(text, 0, 0, 2, kHeader);
    // addressBytes must be 2 to 4, giving S1 to S3 here and S9 to S7 from 11 - addressBytes at the
    // end. Higher address bits are dropped, so the image must fit in that many bytes of address.
    const int dataType = addressBytes - 1;
    uint32_t records = 0;
    for (size_t at = 0; at < image.size(); at += kRecordBytes, ++records)
        AppendRecord(text, dataType, static_cast<uint32_t>(at), addressBytes,
                     image.subspan(at, std::min(kRecordBytes, image.size() - at)));
    // S5 has room for 65535 records; an image of 1 MiB makes 65536 and needs S6.
    if (records <= 0xFFFF)
        AppendRecord(text, 5, records, 2, {});
    else
        AppendRecord(text, 6, records, 3, {});
    AppendRecord(text, 11 - addressBytes, 0, addressBytes, {});
    return text;
}

} // namespace ravelpin::cli
