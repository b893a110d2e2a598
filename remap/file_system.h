#pragma once

#include <string>

namespace ravelpin {

// The source check: true when path, as typed, names a regular file (links
// followed). Opens nothing; any date, size or permission will do.
bool FileExists(const std::string& path);

// True when both paths name one existing file (same device and inode).
bool SameFile(const std::string& first, const std::string& second);

} // namespace ravelpin
