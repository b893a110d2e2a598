#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ravelpin {

// Bytes read in order from their start: a file, standard input, or, in
// tests, memory. The formats read nothing else.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    // How the bytes are named in messages.
    virtual const std::string& Name() const = 0;

    // Fills bytes as far as the source goes; returns how many were read.
    virtual size_t Read(std::span<uint8_t> bytes) = 0;

    // Throws when what was read changed while it was read.
    virtual void CheckUnchanged() const = 0;
};

// Where the formats write.
class ByteSink {
public:
    virtual ~ByteSink() = default;

    virtual void Write(std::span<const uint8_t> bytes) = 0;
    void Write(std::string_view text)
    {
        Write({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    }
};

} // namespace ravelpin
