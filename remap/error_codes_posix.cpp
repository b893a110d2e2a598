/*
 * Turns an errno into the program's own error code and throws it with a diagnostic built from the
 * operation, the path and strerror. ThrowLastError must run straight after the failed call, before
 * anything else changes errno.
 */
#include "error_codes.h"

#include "exception.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace ravelpin {

namespace {

bool FolderOfPathExists(const std::string& path)
{
    // "a/b" gives "a", "/b" gives "/", and a bare "b" gives the current directory.
    const auto slash = path.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

const char* OpName(FileOp op)
{
    switch (op) {
    case FileOp::Open: return "open";
    case FileOp::Read: return "read";
    case FileOp::Write: return "write";
    case FileOp::Close: return "close";
    }
    return "?";
}

} // namespace

int32_t CodeFromErrno(int err, FileOp op, bool folderExists)
{
    switch (err) {
    case ENOENT: return folderExists ? 2 : 3;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return 5;
    case ENOSPC:
    case EDQUOT: return 112;
    case EINVAL:
    case EILSEQ: return op == FileOp::Open ? 123 : 31;
    case ENAMETOOLONG: return 206;
    case ELOOP: return 1921;
    case EIO: return 1117;
    // An errno without a row of its own shares code 31 with a bad argument outside Open.
    default: return 31;
    }
}

void ThrowLastError(FileOp op, const std::string& path)
{
    // Copied first, because the stat in FolderOfPathExists may overwrite errno.
    const int err = errno;
    // The folder is looked up for ENOENT alone, the one case whose code depends on it.
    const bool folderExists = err == ENOENT && FolderOfPathExists(path);
    throw EInOutError(CodeFromErrno(err, op, folderExists),
                      std::string(OpName(op)) + "(" + path + "): " + std::strerror(err));
}

} // namespace ravelpin
