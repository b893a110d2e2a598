#pragma once

#include "open_mode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace ravelpin {

// Writes a file through a 128-byte buffer, holding an exclusive (write) lock
// on it while open, so the file grows by whole 128-byte blocks. Every failure
// throws EInOutError. Destroying a writer that was not closed drops what is
// still buffered and releases the file.
class TextWriter {
public:
    static constexpr size_t kBlock = 128;

    TextWriter() = default;
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    // Creates the file or empties it, only once the lock is held: a file held
    // by a reader or another writer (code 32) keeps its content.
    void Create(const std::string& path, OpenAs as = OpenAs::UserFile);

    // A full buffer is written out first; when that fails the buffer is
    // emptied all the same and byte is dropped.
    void Write(uint8_t byte)
    {
        if (used_ == kBlock)
            WriteBlock();
        buffer_[used_++] = byte;
    }

    // Writes out the rest and closes; a failed write leaves the file open.
    void Close();

private:
    void WriteBlock();

    intptr_t file_ = -1; // a descriptor, or on Windows a handle
    std::string path_;
    std::array<uint8_t, kBlock> buffer_{};
    size_t used_ = 0;
};

} // namespace ravelpin
