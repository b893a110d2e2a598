/*
 * Opens a file, checks what it got and locks it, returning a descriptor only when every step has
 * succeeded. The checks on an opened file use the descriptor, not the path, so they concern the
 * very file that will be used. Failures after the open go through fail, which closes the
 * descriptor before throwing.
 */
#include "locked_file_posix.h"

#include "error_codes.h"
#include "remap/exception.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ravelpin {

namespace {

bool Acceptable(const struct stat& info, OpenAs as)
{
    if (as == OpenAs::Intermediate)
        return S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
    return S_ISREG(info.st_mode) || S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode);
}

} // namespace

int OpenLocked(const std::string& path, int flags, short lockType, OpenAs as)
{
    // A link as the last component now fails with ELOOP; links among the folders before it are
    // still followed.
    if (as == OpenAs::Intermediate)
        flags |= O_NOFOLLOW;
    // O_NONBLOCK keeps open from waiting for the other end of a pipe. The mode counts only when
    // flags hold O_CREAT, and the umask reduces it.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        // A pipe that nobody reads refuses a writer that will not wait.
        struct stat info {};
        if (errno == ENXIO && ::stat(path.c_str(), &info) == 0 && !Acceptable(info, as))
            throw NotAFileError(path);
        ThrowLastError(FileOp::Open, path);
    }
    const auto fail = [&](auto&& raise) {
        // close may change errno, which raise may still read through ThrowLastError.
        const int err = errno;
        ::close(fd);
        errno = err;
        raise();
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        fail([&] { ThrowLastError(FileOp::Open, path); });
    if (!Acceptable(info, as))
        fail([&] { throw NotAFileError(path); });
    // Drops O_NONBLOCK and keeps the other flags. Left set, a device not yet ready could answer
    // EAGAIN, which ReadUpTo and WriteAll treat as a failure.
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        fail([&] { ThrowLastError(FileOp::Open, path); });

    // Zero start and length cover the file to its end however far it grows, and this kind of lock
    // requires l_pid to be 0.
    struct flock lock {};
    lock.l_type = lockType;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        if (errno == EAGAIN || errno == EACCES)
            fail([&] {
                throw EInOutError(32, "fichier utilisé par un autre programme",
                                  "lock(" + path + "): held by another opener");
            });
        fail([&] { ThrowLastError(FileOp::Open, path); });
    }
    return fd;
}

} // namespace ravelpin
