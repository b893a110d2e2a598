#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace ravelpin::cli {

// What a direct write to a file needs: the alignment of its bytes in memory
// and of its position and length in the file; zeros where the file system
// takes no direct writes.
struct DirectAlignment {
    size_t memory = 0;
    size_t block = 0;
};

// Asks the file system once for the file open as fd.
DirectAlignment DirectAlignmentOf(int fd);

// Writes the longest start of bytes it can past the page cache to the file
// open as fd, at its current position, and returns how many bytes that was.
// Only whole blocks placed as `need` says go this way; the rest, and
// everything on a file system that takes no direct writes, is the caller's
// to write as usual, as is any failure: a write that fails here writes
// nothing further here.
size_t WriteDirect(int fd, const DirectAlignment& need, std::span<const uint8_t> bytes);

} // namespace ravelpin::cli
