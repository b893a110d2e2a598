#include "bit_planes.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace ravelpin {

BitPlanes::BitPlanes(std::span<const uint8_t> image)
    : words_((image.size() + 63) / 64), bytes_(8 * words_ * sizeof(uint64_t)),
      planes_(reinterpret_cast<uint64_t*>(bytes_.Bytes().data()), 8 * words_)
{
    size_t a = 0;
#ifdef __SSE2__
    // 64 bytes at a time, sixteen by sixteen: the top bit of each byte, then
    // of each byte doubled, and so on down to bit 0.
    for (; a + 64 <= image.size(); a += 64) {
        uint64_t word[8]{};
        for (size_t part = 0; part < 64; part += 16) {
            __m128i bytes =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(image.data() + a + part));
            for (size_t j = 8; j-- > 0;) {
                word[j] |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(bytes))} << part;
                bytes = _mm_add_epi8(bytes, bytes);
            }
        }
        for (size_t j = 0; j < 8; ++j)
            planes_[8 * (a / 64) + j] = word[j];
    }
#endif
    for (; a < image.size(); ++a)
        for (size_t j = 0; j < 8; ++j)
            planes_[8 * (a / 64) + j] |= uint64_t{(image[a] >> j) & 1u} << (a % 64);
}

} // namespace ravelpin
