/*
 * Opens a file and takes a lock on it without waiting, so the caller gets either a locked
 * descriptor or an exception.
 */
#include "locked_file_posix.h"

#include "error_codes.h"
#include "exception.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ravelpin {

int OpenLocked(const std::string& path, int flags, short lockType, Links links)
{
    if (links == Links::Refuse)
        flags |= O_NOFOLLOW;
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0)
        ThrowLastError(FileOp::Open, path);

    // Zeroed start and length cover the whole file, and open file description locks require l_pid
    // to be 0.
    struct flock lock {};
    lock.l_type = lockType;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        // Saved because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        if (err == EAGAIN || err == EACCES)
            throw EInOutError(32, "fichier utilisé par un autre programme",
                              "lock(" + path + "): held by another opener");
        errno = err;
        ThrowLastError(FileOp::Open, path);
    }
    return fd;
}

} // namespace ravelpin
