#include "record_lines.h"

#include <algorithm>
#include <numeric>

namespace ravelpin {

namespace {

constexpr char kDosEnd = 0x1A;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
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
        return true;
    }
    Record(number, line);
    return true;
}

std::span<const uint8_t> RecordLineReader::FramedBytes(uint64_t number, std::string_view digits,
                                                       size_t uncounted, size_t minimum,
                                                       uint8_t sum)
{
    try {
        HexBytes(digits, bytes_);
    } catch (const InputRefusal& failure) {
        RecordFailure(number, failure.Message());
    }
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
        if (partial_.size() + part.size() > kMaxRecordLine)
            RecordFailure(number_ + 1, "ligne trop longue pour un enregistrement");
        if (newline == std::string_view::npos) {
            partial_ += part;
            break;
        }
        piece.remove_prefix(newline + 1);
        const bool more = partial_.empty() ? Hand(part) : Hand(partial_ += part);
        partial_.clear();
        if (!more)
            return false;
    }
    if (ends) {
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
    if (line.starts_with(':') && HexDigits(line.substr(1), 8))
        return Format::IntelHex;
    if (line.size() >= 2 && line[0] == 'S' && line[1] >= '0' && line[1] <= '9' &&
        HexDigits(line.substr(2), 4))
        return Format::SRecord;
    return Format::Binary;
}

void HexBytes(std::string_view digits, std::vector<uint8_t>& bytes)
{
    for (char c : digits)
        if (HexDigit(c) < 0)
            throw InputRefusal(c >= 0x20 && c < 0x7F
                                   ? "caractère non hexadécimal « " + std::string(1, c) + " »"
                                   : "caractère non hexadécimal (octet " +
                                         std::to_string(static_cast<unsigned char>(c)) + ")");
    if (digits.size() % 2 != 0)
        throw InputRefusal("nombre impair de chiffres hexadécimaux");
    bytes.resize(digits.size() / 2);
    for (size_t n = 0; n < bytes.size(); ++n)
        bytes[n] = static_cast<uint8_t>(HexDigit(digits[2 * n]) * 16 + HexDigit(digits[2 * n + 1]));
}

void ForEachPiece(const ImagePieces& image,
                  const std::function<void(size_t first, std::span<const uint8_t>)>& visit)
{
    std::vector<uint8_t> piece(std::min(kTextPiece, image.size));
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
