/*
 * Cuts text arriving in pieces into numbered lines, and decodes and checks the hexadecimal bytes
 * of records. Feed keeps a line split between pieces in partial_, Hand trims and numbers each line
 * for the visitor, and RecordLineReader::Line passes it to the format's Record until the end
 * record has been seen. End must follow the last Feed, or a last line without a newline is never
 * handed on.
 */
#include "record_lines.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace ravelpin {

namespace {

constexpr char kDosEnd = 0x1A;

// Each character's value as a hexadecimal digit, or -1: looked up rather
// than compared, as the digits and letters of a record's data, mixed at
// random, defeat branch prediction.
constexpr std::array<int8_t, 256> kHexValue = [] {
    std::array<int8_t, 256> value{};
    value.fill(-1);
    for (int8_t d = 0; d < 10; ++d)
        value[static_cast<size_t>('0' + d)] = d;
    for (int8_t d = 0; d < 6; ++d) {
        value[static_cast<size_t>('A' + d)] = static_cast<int8_t>(10 + d);
        value[static_cast<size_t>('a' + d)] = static_cast<int8_t>(10 + d);
    }
    return value;
}();

int HexDigit(char c)
{
    // Through unsigned char, as a char above 0x7F may be negative and would index before the
    // table.
    return kHexValue[static_cast<unsigned char>(c)];
}

bool HexDigits(std::string_view text, size_t count)
{
    return text.size() >= count &&
           std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(count),
                       [](char c) { return HexDigit(c) >= 0; });
}

} // namespace

void RecordFailure(uint64_t line, const std::string& what)
{
    throw LineRefusal(line, what);
}

bool RecordLineReader::Line(uint64_t number, std::string_view line)
{
    if (line.empty())
        return true;
    if (ended_) {
        if (RecordLineFormat(line) != Format::Binary)
            RecordFailure(number, "enregistrement après l'enregistrement de fin");
        // Reading goes on after the end record, so that a record further down is still found and
        // refused.
        return true;
    }
    Record(number, line);
    return true;
}

// The first byte counts the bytes that follow, apart from a fixed number of others: with uncounted
// 5, a count of 16 needs exactly 21 bytes. The span returned views bytes_, so the next call
// overwrites what it shows.
std::span<const uint8_t> RecordLineReader::FramedBytes(uint64_t number, std::string_view digits,
                                                       size_t uncounted, size_t minimum,
                                                       uint8_t sum)
{
    try {
        HexBytes(digits, bytes_);
    } catch (const InputRefusal& failure) {
        RecordFailure(number, failure.Message());
    }
    // Emptiness is tested first, since the other tests read the count from bytes_[0].
    if (bytes_.empty() || bytes_[0] < minimum || bytes_.size() < uncounted + bytes_[0])
        RecordFailure(number, "enregistrement tronqué");
    if (bytes_.size() > uncounted + bytes_[0])
        RecordFailure(number, "enregistrement plus long que sa longueur");
    if (std::accumulate(bytes_.begin(), bytes_.end(), 0u) % 256 != sum)
        RecordFailure(number, "somme de contrôle incorrecte");
    return bytes_;
}

bool LineSplitter::Hand(std::string_view line)
{
    const auto last = line.find_last_not_of(" \t\r");
    // Trimming the end also removes the carriage return of a CR LF line; a line of blanks becomes
    // empty but still takes a number.
    line = last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1);
    stopped_ = !visit_(++number_, line);
    return !stopped_;
}

bool LineSplitter::Feed(std::string_view piece)
{
    if (stopped_)
        return false;
    const size_t dosEnd = piece.find(kDosEnd);
    const bool ends = dosEnd != std::string_view::npos;
    piece = piece.substr(0, dosEnd);
    while (!piece.empty()) {
        const size_t newline = piece.find('\n');
        const std::string_view part = piece.substr(0, newline);
        // Tested before the part is appended, so text without newlines cannot make partial_ grow
        // without bound. The line gets its number in Hand, hence the + 1.
        if (partial_.size() + part.size() > kMaxRecordLine)
            RecordFailure(number_ + 1, "ligne trop longue pour un enregistrement");
        if (newline == std::string_view::npos) {
            partial_ += part;
            break;
        }
        piece.remove_prefix(newline + 1);
        // A line lying whole within the piece is handed on without being copied.
        const bool more = partial_.empty() ? Hand(part) : Hand(partial_ += part);
        partial_.clear();
        if (!more)
            return false;
    }
    if (ends) {
        // Must come before stopped_ is set, because End drops the unfinished line once reading has
        // stopped.
        End();
        stopped_ = true;
    }
    return !stopped_;
}

void LineSplitter::End()
{
    if (!stopped_ && !partial_.empty())
        Hand(partial_);
    partial_.clear();
}

Format RecordLineFormat(std::string_view line)
{
    // The digits after the fixed head are not looked at, so a record damaged further on still
    // counts as one and is not taken for plain text.
    if (line.starts_with(':') && HexDigits(line.substr(1), 8))
        return Format::IntelHex;
    if (line.size() >= 2 && line[0] == 'S' && line[1] >= '0' && line[1] <= '9' &&
        HexDigits(line.substr(2), 4))
        return Format::SRecord;
    return Format::Binary;
}

void HexBytes(std::string_view digits, std::vector<uint8_t>& bytes)
{
    // Converted in one pass; a character that is no digit turns `all`
    // negative, and is then looked for.
    bytes.resize(digits.size() / 2);
    // An odd last digit belongs to no pair, so it is checked here; a wrong character is thus
    // reported before an odd count.
    int all = digits.size() % 2 != 0 ? HexDigit(digits.back()) : 0;
    for (size_t n = 0; n < bytes.size(); ++n) {
        const int high = HexDigit(digits[2 * n]);
        const int low = HexDigit(digits[2 * n + 1]);
        // -1 has all bits set, so a single bad digit keeps the result negative to the end.
        all |= high | low;
        bytes[n] = static_cast<uint8_t>(high * 16 + low);
    }
    if (all < 0) {
        const char c = *std::find_if(digits.begin(), digits.end(),
                                     [](char d) { return HexDigit(d) < 0; });
        throw InputRefusal(c >= 0x20 && c < 0x7F
                               ? "caractère non hexadécimal « " + std::string(1, c) + " »"
                               : "caractère non hexadécimal (octet " +
                                     std::to_string(static_cast<unsigned char>(c)) + ")");
    }
    if (digits.size() % 2 != 0)
        throw InputRefusal("nombre impair de chiffres hexadécimaux");
}

void ForEachPiece(const ImagePieces& image,
                  const std::function<void(size_t first, std::span<const uint8_t>)>& visit)
{
    std::vector<uint8_t> piece(std::min(kTextPiece, image.size));
    // The last piece may be shorter. An empty image never enters the loop, whose step would be 0.
    // The buffer is refilled each time, so visit must not keep its span.
    for (size_t first = 0; first < image.size; first += piece.size()) {
        const std::span<uint8_t> bytes(piece.data(), std::min(piece.size(), image.size - first));
        image.fill(first, bytes);
        visit(first, bytes);
    }
}

void AppendHexByte(std::string& text, uint8_t byte)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
}

} // namespace ravelpin
