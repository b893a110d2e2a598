/*
 * Answers both questions from stat, which follows links; a path that cannot be examined gives
 * false.
 */
#include "file_system.h"

#include <sys/stat.h>

namespace ravelpin {

bool FileExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool SameFile(const std::string& first, const std::string& second)
{
    struct stat a {};
    struct stat b {};
    // Inode numbers are unique only within one device, so both must match.
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace ravelpin
