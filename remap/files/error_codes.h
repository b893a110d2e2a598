#pragma once

#include <cstdint>
#include <string>

namespace ravelpin {

// Opening names a file; the other operations work on one already open. A
// bad name (123) can only come from the first.
enum class FileOp { Open, Read, Write, Close };

// The system's error numbers are errno on POSIX and GetLastError() on
// Windows; each system maps its own to the codes of the I/O message table.

// The system's reason for an error number, in French: "plus de place sur le
// périphérique".
std::string SystemReason(int err);

// Maps err for path and throws the EInOutError, with its French reason and
// "open(path): <the system's text>" as its diagnostic.
[[noreturn]] void ThrowError(int err, FileOp op, const std::string& path);

// ThrowError for the error the last system call left.
[[noreturn]] void ThrowLastError(FileOp op, const std::string& path);

// ThrowError for a folder where a file is wanted: "c'est un dossier", code 5.
[[noreturn]] void ThrowIsFolder(FileOp op, const std::string& path);

} // namespace ravelpin
