/*
 * Reads a locked file through its POSIX descriptor, where fd_ is -1 whenever there is nothing to
 * close. Open must come before Read, and Close reports a failure that the destructor would ignore.
 */
#include "byte_reader.h"

#include "error_codes.h"
#include "exception.h"
#include "locked_file_posix.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ravelpin {

ByteReader::~ByteReader()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void ByteReader::Open(const std::string& path, Links links)
{
    fd_ = OpenLocked(path, O_RDONLY, F_RDLCK, links);
    path_ = path;
}

void ByteReader::Read(std::span<uint8_t> bytes)
{
    // read may return fewer bytes than asked, so the span shrinks until it is full.
    while (!bytes.empty()) {
        const ssize_t got = ::read(fd_, bytes.data(), bytes.size());
        if (got < 0) {
            // A signal interrupted the call before any byte came; the same read is tried again.
            if (errno == EINTR)
                continue;
            ThrowLastError(FileOp::Read, path_);
        }
        if (got == 0)
            throw EInOutError(100, "read(" + path_ + "): end of file");
        bytes = bytes.subspan(static_cast<size_t>(got));
    }
}

void ByteReader::Close()
{
    const int fd = fd_;
    // Cleared before closing, so that the destructor does not close the descriptor again when this
    // throws.
    fd_ = -1;
    if (::close(fd) != 0)
        ThrowLastError(FileOp::Close, path_);
}

} // namespace ravelpin
