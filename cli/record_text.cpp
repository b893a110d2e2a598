/*
 * Holds the text handling that record formats share: splitting into numbered lines, decoding and
 * encoding hexadecimal bytes, and reporting a failure with its line. HexBytes knows no line
 * number, so its callers catch its CheckFailure and pass the message to RecordFailure.
 */
#include "record_text.h"

#include "cli_errors.h"

namespace ravelpin::cli {

namespace {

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

} // namespace

void ForEachLine(std::string_view text, const std::function<bool(int, std::string_view)>& visit)
{
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        // A last line without a line end runs to the end of the text; a final line end starts no
        // further line.
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const auto last = line.find_last_not_of(" \t\r");
        line = last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1);
        // Blank lines are visited and counted as well, so numbers match the file's own lines.
        if (!visit(++number, line))
            return;
    }
}

std::vector<uint8_t> HexBytes(std::string_view digits)
{
    // Only printable ASCII is quoted in the message; a lone byte of a longer UTF-8 character would
    // garble it.
    for (char c : digits)
        if (HexDigit(c) < 0)
            throw CheckFailure(c >= 0x20 && c < 0x7F
                                   ? "caractère non hexadécimal « " + std::string(1, c) + " »"
                                   : std::string("caractère non hexadécimal"));
    if (digits.size() % 2 != 0)
        throw CheckFailure("nombre impair de chiffres hexadécimaux");
    std::vector<uint8_t> bytes(digits.size() / 2);
    // Two digits make a byte, high one first: "1F" gives 1 * 16 + 15 = 31.
    for (size_t n = 0; n < bytes.size(); ++n)
        bytes[n] = static_cast<uint8_t>(HexDigit(digits[2 * n]) * 16 + HexDigit(digits[2 * n + 1]));
    return bytes;
}

void RecordFailure(int line, const std::string& what)
{
    throw CheckFailure("ligne " + std::to_string(line) + " : " + what);
}

void AppendHexByte(std::string& text, uint8_t byte)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
}

} // namespace ravelpin::cli
