#include "image_buffer.h"

#include <new>
#include <windows.h>

namespace ravelpin {

void ImageBuffer::Map()
{
    // Committed pages come zeroed, as the image's first state must be.
    mapping_ = ::VirtualAlloc(nullptr, size_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!mapping_)
        throw std::bad_alloc();
    mapped_ = size_;
    data_ = static_cast<uint8_t*>(mapping_);
}

void ImageBuffer::Unmap()
{
    ::VirtualFree(mapping_, 0, MEM_RELEASE);
}

} // namespace ravelpin
