/*
 * Reads a file through a Windows handle kept as an integer, where -1 means nothing to close. Open
 * must come before Read, and Close reports a failure that the destructor would ignore.
 */
#include "byte_reader.h"

#include "error_codes.h"
#include "exception.h"
#include "open_file_win32.h"

#include <algorithm>

namespace ravelpin {

namespace {

HANDLE Handle(intptr_t file)
{
    return reinterpret_cast<HANDLE>(file);
}

} // namespace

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

void ByteReader::Read(std::span<uint8_t> bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD read = 0;
        // ReadFile takes a 32-bit count, so a larger request is split into pieces of at most 1
        // GiB.
        const auto wanted = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        if (!::ReadFile(Handle(file_), bytes.data() + done, wanted, &read, nullptr)) {
            // These two errors mean that the data has ended; they lead to code 100 below rather
            // than to a system error.
            if (::GetLastError() == ERROR_BROKEN_PIPE || ::GetLastError() == ERROR_HANDLE_EOF)
                break;
            ThrowLastError(FileOp::Read, path_);
        }
        if (read == 0)
            break;
        done += read;
    }
    if (done < bytes.size())
        throw EInOutError(100, "fin du fichier atteinte", "ReadFile(" + path_ + "): end of file");
}

void ByteReader::Close()
{
    const HANDLE file = Handle(file_);
    // Cleared first, so that the destructor does not close the handle again when CloseHandle fails
    // and this throws.
    file_ = -1;
    if (!::CloseHandle(file))
        ThrowLastError(FileOp::Close, path_);
}

} // namespace ravelpin
