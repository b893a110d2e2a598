#include "image_buffer.h"

#include <new>
#include <windows.h>

namespace ravelpin {

ImageBuffer::ImageBuffer(size_t size) : size_(size)
{
    if (size == 0)
        return;
    // Committed pages come zeroed, as the image's first state must be.
    mapping_ = ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!mapping_)
        throw std::bad_alloc();
    mapped_ = size;
    data_ = static_cast<uint8_t*>(mapping_);
}

ImageBuffer::~ImageBuffer()
{
    if (mapping_)
        ::VirtualFree(mapping_, 0, MEM_RELEASE);
}

} // namespace ravelpin
