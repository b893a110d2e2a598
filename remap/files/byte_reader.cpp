/*
 * Builds the exact read on the partial one: a count short of the request means that the file
 * ended, which Read turns into code 100.
 */
#include "byte_reader.h"

#include "file_io.h"
#include "remap/exception.h"

namespace ravelpin {

void ByteReader::Read(std::span<uint8_t> bytes)
{
    if (ReadUpTo(bytes) < bytes.size())
        throw EInOutError(100, "fin du fichier atteinte", "read(" + path_ + "): end of file");
}

size_t ByteReader::ReadUpTo(std::span<uint8_t> bytes)
{
    // Qualified, because the member of the same name would otherwise hide the namespace's
    // function.
    return ravelpin::ReadUpTo(file_, bytes, path_);
}

} // namespace ravelpin
