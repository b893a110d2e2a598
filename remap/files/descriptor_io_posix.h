#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace ravelpin {

// The read and write loops every file of the program goes through. Both
// retry interrupted calls and throw EInOutError naming path.

// Reads until bytes is full or the file ends; returns how many were read.
size_t ReadUpTo(int fd, std::span<uint8_t> bytes, const std::string& path);

// Writes every byte, however many calls it takes.
void WriteAll(int fd, std::span<const uint8_t> bytes, const std::string& path);

} // namespace ravelpin
