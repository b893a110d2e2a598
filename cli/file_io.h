#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ravelpin::cli {

// The whole content of a file, mapped when it is a regular file, or of
// standard input for "-".
class InputFile {
public:
    // Throws FileFailure when the file cannot be read.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    std::span<const uint8_t> Bytes() const;

private:
    void* mapping_ = nullptr;
    size_t mapped_ = 0;
    std::vector<uint8_t> read_;
};

// True for "-" and for an existing device, pipe or socket: these take the
// bytes as they come and cannot be read back.
bool IsStream(const std::string& path);

// Writes bytes to a stream as they come; otherwise to a temporary file in the
// destination's folder that replaces the destination (the file a link points
// to) only once complete, so that a failure leaves any old destination as it
// was. Throws FileFailure.
void WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

} // namespace ravelpin::cli
