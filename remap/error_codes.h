#pragma once

#include <cstdint>
#include <string>

namespace ravelpin {

// Opening names a file; the other operations work on one already open. EINVAL
// and EILSEQ mean a bad name (123) only for the first.
enum class FileOp { Open, Read, Write, Close };

// The code of the I/O message table for an errno. ENOENT means a missing
// file (2) when the file's folder exists, a missing path (3) otherwise.
int32_t CodeFromErrno(int err, FileOp op, bool folderExists);

// The system's reason for an errno, in French: "plus de place sur le
// périphérique".
std::string SystemReason(int err);

// Maps err for path and throws the EInOutError, with its French reason and
// "open(path): strerror" as its diagnostic.
[[noreturn]] void ThrowError(int err, FileOp op, const std::string& path);

// ThrowError for errno.
[[noreturn]] void ThrowLastError(FileOp op, const std::string& path);

} // namespace ravelpin
