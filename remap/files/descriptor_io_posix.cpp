/*
 * Loops over read and write until the whole span is handled, since either call may move fewer
 * bytes than asked.
 */
#include "file_io.h"

#include "error_codes.h"

#include <cerrno>
#include <unistd.h>

namespace ravelpin {

size_t ReadUpTo(intptr_t file, std::span<uint8_t> bytes, const std::string& path)
{
    const auto fd = static_cast<int>(file);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0) {
            // A signal came before any byte moved, so done still holds and the same request is
            // repeated.
            if (errno == EINTR)
                continue;
            ThrowLastError(FileOp::Read, path);
        }
        // Zero means end of file, because the loop never asks for zero bytes.
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return done;
}

void WriteAll(intptr_t file, std::span<const uint8_t> bytes, const std::string& path)
{
    const auto fd = static_cast<int>(file);
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR)
                continue;
            ThrowLastError(FileOp::Write, path);
        }
        // Keeps the unwritten tail: 100 bytes with 60 put leaves the last 40.
        bytes = bytes.subspan(static_cast<size_t>(put));
    }
}

} // namespace ravelpin
