#pragma once

#include "open_mode.h"

#include <cstdint>
#include <span>
#include <string>

namespace ravelpin {

// Reads an existing file from its start, holding a shared (read) lock on it
// while open. Every failure throws EInOutError; a closed or destroyed reader
// has released its file.
class ByteReader {
public:
    ByteReader() = default;
    ~ByteReader();
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;

    // Opens for reading only; code 32 when a writer holds the file.
    void Open(const std::string& path, OpenAs as = OpenAs::UserFile);

    // Fills bytes with the next bytes of the file, exactly as so many one-byte
    // reads would: code 100 at the first byte past the end.
    void Read(std::span<uint8_t> bytes);

    // Fills bytes as far as the file goes; returns how many were read.
    size_t ReadUpTo(std::span<uint8_t> bytes);

    void Close();

private:
    intptr_t file_ = -1; // a descriptor, or on Windows a handle
    std::string path_;
};

} // namespace ravelpin
