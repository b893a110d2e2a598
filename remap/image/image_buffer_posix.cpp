#include "image_buffer.h"

#include <new>
#include <sys/mman.h>

namespace ravelpin {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

} // namespace

void ImageBuffer::Map()
{
    // Whole huge pages: a few faults instead of hundreds. One more is mapped
    // so that the bytes can start on a boundary.
    const size_t pages = (size_ + kHugePage - 1) & ~(kHugePage - 1);
    void* mapping = ::mmap(nullptr, pages + kHugePage, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        throw std::bad_alloc();
    mapping_ = mapping;
    mapped_ = pages + kHugePage;
    const auto start = reinterpret_cast<uintptr_t>(mapping_);
    data_ = reinterpret_cast<uint8_t*>((start + kHugePage - 1) & ~(kHugePage - 1));
    ::madvise(data_, pages, MADV_HUGEPAGE);
}

void ImageBuffer::Unmap()
{
    ::munmap(mapping_, mapped_);
}

} // namespace ravelpin
