/*
 * Splits an image into bit planes, passing its whole 64-byte blocks to PlaneWords directly and any
 * remainder through a padded copy.
 */
#include "bit_planes.h"

#include "plane_kernels.h"

#include <algorithm>
#include <array>

namespace ravelpin {

BitPlanes::BitPlanes(std::span<const uint8_t> image)
    : words_((image.size() + 63) / 64), bytes_(8 * words_ * sizeof(uint64_t)),
      planes_(reinterpret_cast<uint64_t*>(bytes_.Bytes().data()), 8 * words_)
{
    const size_t whole = image.size() / 64 * 64;
    PlaneWords(image.first(whole), planes_.data());
    // The last bytes, if they fill no 64, padded with zeros.
    if (whole < image.size()) {
        std::array<uint8_t, 64> last{};
        std::copy(image.begin() + static_cast<ptrdiff_t>(whole), image.end(), last.begin());
        // Every 64 bytes fill eight words, so after 128 whole bytes the tail starts at word 16.
        PlaneWords(last, planes_.data() + whole / 8);
    }
}

} // namespace ravelpin
