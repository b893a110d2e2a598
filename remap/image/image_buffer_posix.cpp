#include "image_buffer.h"

#include <new>
#include <sys/mman.h>

namespace ravelpin {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

} // namespace

ImageBuffer::ImageBuffer(size_t size) : size_(size)
{
    if (size == 0)
        return;
    // From half a megabyte up, whole huge pages: a few faults instead of
    // hundreds. One more is mapped so that the bytes can start on a boundary.
    if (size < kHugePage / 4) {
        mapping_ =
            ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping_ == MAP_FAILED)
            throw std::bad_alloc();
        mapped_ = size;
        data_ = static_cast<uint8_t*>(mapping_);
        return;
    }
    const size_t pages = (size + kHugePage - 1) & ~(kHugePage - 1);
    mapped_ = pages + kHugePage;
    mapping_ = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping_ == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(mapping_);
    data_ = reinterpret_cast<uint8_t*>((start + kHugePage - 1) & ~(kHugePage - 1));
    ::madvise(data_, pages, MADV_HUGEPAGE);
}

ImageBuffer::~ImageBuffer()
{
    if (mapping_)
        ::munmap(mapping_, mapped_);
}

} // namespace ravelpin
