#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace ravelpin {

// A zeroed run of bytes for a whole image. A large one is in memory the kernel
// may back with huge pages, so that a 16 MiB image costs a few page faults,
// not thousands; a small one is on the heap, reused from one image to the next.
class ImageBuffer {
public:
    ImageBuffer() = default;
    explicit ImageBuffer(size_t size);
    ~ImageBuffer();
    ImageBuffer(ImageBuffer&& other) noexcept;
    ImageBuffer& operator=(ImageBuffer&& other) noexcept;
    ImageBuffer(const ImageBuffer&) = delete;
    ImageBuffer& operator=(const ImageBuffer&) = delete;

    std::span<uint8_t> Bytes() { return {data_, size_}; }
    std::span<const uint8_t> Bytes() const { return {data_, size_}; }

private:
    // A large image's pages of their own, and their release.
    void Map();
    void Unmap();

    void* mapping_ = nullptr; // mapped, or from the heap when mapped_ is 0
    size_t mapped_ = 0;
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

} // namespace ravelpin
