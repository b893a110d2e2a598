/*
 * Holds a file open for reading through a handle stored as an integer, with -1 standing for none.
 */
#include "byte_reader.h"

#include "error_codes.h"
#include "handle_io_win32.h"
#include "open_file_win32.h"
#include "remap/exception.h"

namespace ravelpin {

ByteReader::~ByteReader()
{
    if (file_ != -1)
        ::CloseHandle(Handle(file_));
}

void ByteReader::Open(const std::string& path, OpenAs as)
{
    file_ = reinterpret_cast<intptr_t>(OpenShared(path, GENERIC_READ, OPEN_EXISTING, as));
    path_ = path;
}

void ByteReader::Close()
{
    const HANDLE file = Handle(file_);
    // Cleared first, so the destructor does not close this handle again when CloseHandle fails.
    file_ = -1;
    if (!::CloseHandle(file))
        ThrowLastError(FileOp::Close, path_);
}

} // namespace ravelpin
