#pragma once

// Paths as the system's own calls take them. POSIX takes the program's
// UTF-8 bytes as they are, so only Windows has anything here: its wide calls
// take UTF-16, and long names need a prefix.
#include "error_codes.h"

#include <string>

namespace ravelpin {

#ifdef _WIN32

// UTF-8 and the UTF-16 of Windows' own calls. Widened throws EInOutError 123
// (a bad name) naming path for text that is not UTF-8.
std::wstring Widened(const std::string& text, FileOp op, const std::string& path);
std::string Narrowed(const std::wstring& text);

// The name Windows opens for a UTF-8 path: made absolute and given the
// long-path prefix (\\?\ before a drive, \\?\UNC\ before a server), so that
// names longer than MAX_PATH open as any other; devices (NUL, COM1) and
// names already prefixed are kept as they are.
std::wstring WidePath(const std::string& path, FileOp op);

#endif

} // namespace ravelpin
