#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace ravelpin::cli {

// Writes the longest start of bytes it can past the page cache to the file
// open as fd, at its current position, and returns how many bytes that was.
// Only whole blocks placed as the file system asks for direct writes go this
// way; the rest, and everything on a file system that takes no direct
// writes, is the caller's to write as usual, as is any failure: a write
// that fails here writes nothing further here.
size_t WriteDirect(int fd, std::span<const uint8_t> bytes);

} // namespace ravelpin::cli
