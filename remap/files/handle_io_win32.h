#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <windows.h>

namespace ravelpin {

// A handle kept where a descriptor would be on POSIX.
inline HANDLE Handle(intptr_t file)
{
    return reinterpret_cast<HANDLE>(file);
}

// The read and write loops every file of the program goes through on
// Windows. Both throw EInOutError naming path.

// Reads until bytes is full or the file ends (a pipe whose writer is done
// has ended, not failed); returns how many were read.
size_t ReadUpTo(HANDLE file, std::span<uint8_t> bytes, const std::string& path);

// Writes every byte, however many calls it takes; a write that takes
// nothing is a full disk.
void WriteAll(HANDLE file, std::span<const uint8_t> bytes, const std::string& path);

} // namespace ravelpin
