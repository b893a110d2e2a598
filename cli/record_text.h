#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ravelpin::cli {

// Receives the data of one record: its first address, its bytes, and the
// number of the line it came from.
using DataSink = std::function<void(uint64_t address, std::span<const uint8_t> bytes, int line)>;

// Calls visit(number, line) for each line of text, counted from 1, without
// its line end and trailing blanks. visit returns false to stop.
void ForEachLine(std::string_view text, const std::function<bool(int, std::string_view)>& visit);

// The bytes written as pairs of hexadecimal digits. Throws CheckFailure.
std::vector<uint8_t> HexBytes(std::string_view digits);

// A failure of line number: "ligne 12 : somme de contrôle incorrecte".
[[noreturn]] void RecordFailure(int line, const std::string& what);

void AppendHexByte(std::string& text, uint8_t byte);

} // namespace ravelpin::cli
