#include "image_buffer.h"

#include <cstdlib>
#include <new>
#include <utility>

namespace ravelpin {

namespace {

// From this size up, an image has pages of its own, huge ones where the
// system gives them: above the window's largest chip (64 KiB), and where a
// fresh 4 KiB page costs a fault each (two images of 256 KiB: 128 faults,
// 1.4 ms on the machine this was measured on, against 0.3 ms for two huge
// pages; a conversion of 256 KiB from start to exit 7.6 -> 5.5 ms, where
// the images' alignment also lets the file be written directly).
constexpr size_t kMappedSize = size_t{128} << 10;

} // namespace

ImageBuffer::ImageBuffer(size_t size) : size_(size)
{
    if (size == 0)
        return;
    if (size >= kMappedSize) {
        Map();
        return;
    }
    // A small image comes from the allocator's heap: the window converts one
    // image after another, and the pages faulted in for one are taken again by
    // the next instead of being faulted in anew (0.3 ms of a 2.5 ms run of
    // 64 KiB).
    mapping_ = std::calloc(size, 1);
    if (!mapping_)
        throw std::bad_alloc();
    data_ = static_cast<uint8_t*>(mapping_);
}

ImageBuffer::~ImageBuffer()
{
    if (mapped_ != 0)
        Unmap();
    else
        std::free(mapping_);
}

ImageBuffer::ImageBuffer(ImageBuffer&& other) noexcept
    : mapping_(std::exchange(other.mapping_, nullptr)), mapped_(std::exchange(other.mapped_, 0)),
      data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0))
{
}

ImageBuffer& ImageBuffer::operator=(ImageBuffer&& other) noexcept
{
    std::swap(mapping_, other.mapping_);
    std::swap(mapped_, other.mapped_);
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    return *this;
}

} // namespace ravelpin
