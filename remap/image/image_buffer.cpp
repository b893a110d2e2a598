#include "image_buffer.h"

#include <utility>

namespace ravelpin {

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
