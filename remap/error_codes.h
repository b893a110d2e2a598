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

// Reads errno, maps it for path and throws the EInOutError, with
// "open(path): strerror" as its diagnostic.
[[noreturn]] void ThrowLastError(FileOp op, const std::string& path);

} // namespace ravelpin
