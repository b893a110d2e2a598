/*
 * Tells what a path or a standard stream refers to from stat and fstat, without opening anything.
 */
#include "file_system.h"

#include <sys/stat.h>
#include <unistd.h>

namespace ravelpin {

namespace {

FileIdentity Identity(const struct stat& info)
{
    // An inode number is unique only within its device, so the two are kept together.
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
            S_ISREG(info.st_mode)};
}

} // namespace

bool FileExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return Identity(info);
}

std::optional<FileIdentity> IdentityOf(StandardStream stream)
{
    struct stat info {};
    // Asks the descriptor itself, so a stream redirected to a file gives the same identity as that
    // file's path.
    if (::fstat(stream == StandardStream::Input ? STDIN_FILENO : STDOUT_FILENO, &info) != 0)
        return std::nullopt;
    return Identity(info);
}

} // namespace ravelpin
