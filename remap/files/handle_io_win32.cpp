/*
 * Loops over ReadFile and WriteFile until the whole span is handled, in chunks of at most 1 GiB.
 */
#include "handle_io_win32.h"
#include "file_io.h"

#include "error_codes.h"

#include <algorithm>

namespace ravelpin {

namespace {

// ReadFile and WriteFile count in 32 bits.
DWORD Chunk(size_t left)
{
    // Cast without the cap, a size of exactly 4 GiB would become 0. With it, 3 GiB takes at least
    // three calls.
    return static_cast<DWORD>(std::min<size_t>(left, size_t{1} << 30));
}

} // namespace

size_t ReadUpTo(intptr_t held, std::span<uint8_t> bytes, const std::string& path)
{
    const HANDLE file = Handle(held);
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD read = 0;
        if (!::ReadFile(file, bytes.data() + done, Chunk(bytes.size() - done), &read, nullptr)) {
            // Windows reports these two ends as failures, so they leave the loop with the count
            // read so far.
            if (::GetLastError() == ERROR_BROKEN_PIPE || ::GetLastError() == ERROR_HANDLE_EOF)
                break;
            ThrowLastError(FileOp::Read, path);
        }
        if (read == 0)
            break;
        done += read;
    }
    return done;
}

void WriteAll(intptr_t held, std::span<const uint8_t> bytes, const std::string& path)
{
    const HANDLE file = Handle(held);
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data() + done, Chunk(bytes.size() - done), &written, nullptr))
            ThrowLastError(FileOp::Write, path);
        // A success that wrote nothing could repeat forever. It set no error to fetch, so a full
        // disk is named outright.
        if (written == 0)
            ThrowError(ERROR_DISK_FULL, FileOp::Write, path);
        done += written;
    }
}

} // namespace ravelpin
