/*
 * Creates, empties and closes the file behind TextWriter. Create sets the members only after the
 * lock and the truncation have succeeded, so until then the descriptor is its own to close.
 */
#include "text_writer.h"

#include "error_codes.h"
#include "locked_file_posix.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ravelpin {

TextWriter::~TextWriter()
{
    if (file_ >= 0)
        ::close(static_cast<int>(file_));
}

void TextWriter::Create(const std::string& path, OpenAs as)
{
    // O_TRUNC is left out, as open would empty the file before the lock is tried.
    const int fd = OpenLocked(path, O_WRONLY | O_CREAT, F_WRLCK, as);
    // Devices such as /dev/full cannot be truncated and need not be.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || (S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0)) {
        // Saved because close may replace the errno that ThrowLastError reads.
        const int err = errno;
        ::close(fd);
        errno = err;
        ThrowLastError(FileOp::Open, path);
    }
    file_ = fd;
    path_ = path;
    used_ = 0;
}

void TextWriter::Close()
{
    // If WriteBlock throws, used_ is already 0, so a second Close skips the lost block and only
    // closes.
    if (used_ > 0)
        WriteBlock();
    const auto fd = static_cast<int>(file_);
    file_ = -1;
    if (::close(fd) != 0)
        ThrowLastError(FileOp::Close, path_);
}

} // namespace ravelpin
