#pragma once

#include "remap/image/image_buffer.h"

#include <cstdint>
#include <span>

namespace ravelpin {

// An image as eight bit planes: bit a % 64 of word a / 64 of plane j is
// bit j of the byte at address a. Positions past the image are zero. The
// eight planes' words of 64 addresses lie side by side, one cache line.
class BitPlanes {
public:
    explicit BitPlanes(std::span<const uint8_t> image);

    // Words per plane.
    size_t Words() const { return words_; }
    // The eight planes' words w: plane j's at j.
    const uint64_t* At(size_t w) const { return planes_.data() + 8 * w; }

private:
    size_t words_;
    // In memory the system hands out zeroed.
    ImageBuffer bytes_;
    std::span<uint64_t> planes_;
};

} // namespace ravelpin
