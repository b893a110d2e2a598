#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ravelpin {

// The source check: true when path, as typed, names a regular file (links
// followed). Opens nothing; any date, size or permission will do.
bool FileExists(const std::string& path);

// What names one file whatever path leads to it: device and inode, or volume
// and file index.
struct FileIdentity {
    uint64_t volume = 0;
    uint64_t index = 0;
    bool regular = false; // a regular file, not a pipe or a device
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the existing file path names, links followed; nothing when
// it names none.
std::optional<FileIdentity> IdentityOf(const std::string& path);

enum class StandardStream { Input, Output };

// The identity of the file, pipe or device a standard stream is, when the
// system can name it.
std::optional<FileIdentity> IdentityOf(StandardStream stream);

// True when both paths name one existing file.
bool SameFile(const std::string& first, const std::string& second);

} // namespace ravelpin
