#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace ravelpin {

// The read and write loops every file of the program goes through, on a
// file held open as the system gives it: a descriptor on POSIX, a handle on
// Windows. Both throw EInOutError naming path.

// Reads until bytes is full or the file ends (a pipe whose writer is done
// has ended, not failed); returns how many were read.
size_t ReadUpTo(intptr_t file, std::span<uint8_t> bytes, const std::string& path);

// Writes every byte, however many calls it takes.
void WriteAll(intptr_t file, std::span<const uint8_t> bytes, const std::string& path);

} // namespace ravelpin
