/*
 * Turns a source's bytes into an image of exactly 2^lines bytes. LoadImage picks the format from
 * the content alone; LoadBinary then takes or pads raw bytes, while LoadRecords places each
 * record's data in a blank image. Raw content of exactly the right size is not copied: the result
 * views the caller's buffer, which must then outlive it.
 */
#include "image_loader.h"

#include "capacity_name.h"
#include "cli_errors.h"
#include "intel_hex.h"
#include "srecord.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string_view>

namespace ravelpin::cli {

namespace {

bool IsText(std::span<const uint8_t> content)
{
    // A single byte outside printable ASCII, tab and line ends rules out text, so a raw image that
    // happens to start with ':' is still binary once it holds such a byte.
    return std::all_of(content.begin(), content.end(), [](uint8_t byte) {
        return byte == '\t' || byte == '\n' || byte == '\r' || (byte >= 0x20 && byte < 0x7F);
    });
}

[[noreturn]] void BeyondCapacity(uint64_t address, int lines)
{
    throw CheckFailure("des données se trouvent au-delà de la capacité (" + CapacityName(lines) +
                       "), dès l'adresse " + AddressText(address));
}

// An image filled with the fill byte.
LoadedImage Blank(const LoadRules& rules)
{
    LoadedImage image{ImageBuffer(size_t{1} << rules.lines), {}};
    // This view points into the storage of own and is valid only as long as that is.
    const auto bytes = image.own->Bytes();
    std::fill(bytes.begin(), bytes.end(), rules.fill);
    image.bytes = bytes;
    return image;
}

LoadedImage LoadBinary(std::span<const uint8_t> content, const LoadRules& rules,
                       const std::function<void(const std::string&)>& notice)
{
    const size_t count = size_t{1} << rules.lines;
    // The first byte too many stands at address count, shown as 0x008000 for 15 lines.
    if (content.size() > count)
        BeyondCapacity(count, rules.lines);
    if (content.size() == count)
        return {std::nullopt, content};
    if (content.size() < count) {
        const std::string size = "la source fait " + std::to_string(content.size()) + " octets";
        if (rules.strict)
            throw CheckFailure(size + ", moins que la capacité (" + CapacityName(rules.lines) +
                               ")");
        char fill[8];
        std::snprintf(fill, sizeof fill, "0x%02X", rules.fill);
        notice(size + " ; complétée jusqu'à " + CapacityName(rules.lines) + " avec " + fill);
    }
    LoadedImage image = Blank(rules);
    std::copy(content.begin(), content.end(), image.own->Bytes().begin());
    return image;
}

LoadedImage LoadRecords(std::string_view text, Format format, const LoadRules& rules)
{
    const size_t count = size_t{1} << rules.lines;
    LoadedImage image = Blank(rules);
    const auto bytes = image.own->Bytes();
    // Data may equal the fill byte, so the image itself can't tell which addresses were given; a
    // second value is refused even if it is the same.
    std::vector<bool> given(count);
    uint64_t firstBeyond = std::numeric_limits<uint64_t>::max();
    const DataSink place = [&](uint64_t address, std::span<const uint8_t> data, int line) {
        for (size_t n = 0; n < data.size(); ++n) {
            const uint64_t at = address + n;
            if (at >= count) {
                // Records may come in any order, so the lowest address beyond the capacity is kept
                // and refused only once the whole text is read.
                firstBeyond = std::min(firstBeyond, at);
                continue;
            }
            if (given[at])
                RecordFailure(line, "l'adresse " + AddressText(at) + " reçoit une deuxième valeur");
            given[at] = true;
            bytes[at] = data[n];
        }
    };
    if (format == Format::IntelHex)
        ReadIntelHex(text, place);
    else
        ReadSRecords(text, place);
    if (firstBeyond != std::numeric_limits<uint64_t>::max())
        BeyondCapacity(firstBeyond, rules.lines);
    return image;
}

} // namespace

std::string AddressText(uint64_t address)
{
    char text[24];
    // Six digits are a minimum: a longer address prints in full, and the 16 digits of the largest
    // still fit in text.
    std::snprintf(text, sizeof text, "0x%06llX", static_cast<unsigned long long>(address));
    return text;
}

Format DetectFormat(std::span<const uint8_t> content)
{
    const auto first = std::find_if(content.begin(), content.end(), [](uint8_t byte) {
        return byte != ' ' && byte != '\t' && byte != '\r' && byte != '\n';
    });
    // Empty content counts as binary, which LoadBinary then fills entirely or, if strict, refuses.
    if (first == content.end() || !IsText(content))
        return Format::Binary;
    if (*first == ':')
        return Format::IntelHex;
    // The end is tested before first[1] is read, so a lone "S" is binary.
    if (*first == 'S' && first + 1 != content.end() && first[1] >= '0' && first[1] <= '9')
        return Format::SRecord;
    return Format::Binary;
}

LoadedImage LoadImage(std::span<const uint8_t> content, const LoadRules& rules,
                      const std::function<void(const std::string&)>& notice)
{
    const Format format = DetectFormat(content);
    if (format == Format::Binary)
        return LoadBinary(content, rules, notice);
    const std::string_view text(reinterpret_cast<const char*>(content.data()), content.size());
    return LoadRecords(text, format, rules);
}

} // namespace ravelpin::cli
