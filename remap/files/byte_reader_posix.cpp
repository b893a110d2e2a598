/*
 * Holds a file open for reading under a shared lock, from Open until Close or the destructor
 * releases it.
 */
#include "byte_reader.h"

#include "error_codes.h"
#include "locked_file_posix.h"
#include "remap/exception.h"

#include <fcntl.h>
#include <unistd.h>

namespace ravelpin {

ByteReader::~ByteReader()
{
    if (file_ >= 0)
        ::close(static_cast<int>(file_));
}

void ByteReader::Open(const std::string& path, OpenAs as)
{
    file_ = OpenLocked(path, O_RDONLY, F_RDLCK, as);
    path_ = path;
}

void ByteReader::Close()
{
    const auto fd = static_cast<int>(file_);
    // Cleared before closing, so the destructor does not close the same number again after a
    // failure.
    file_ = -1;
    if (::close(fd) != 0)
        ThrowLastError(FileOp::Close, path_);
}

} // namespace ravelpin
