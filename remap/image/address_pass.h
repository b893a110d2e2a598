#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace ravelpin {

// P(a), the source position that output address a fetches: the 32-bit sum of
// the row weights of a's set bits. A sum, not an OR: rows naming the same
// line add with carry.
class SourcePositions {
public:
    // Row k's weight is AddressLineWeight(addressLine[k]); at most 24 rows.
    explicit SourcePositions(std::span<const int> addressLine);

    int32_t operator()(uint32_t a) const
    {
        return bytes_[0][a & 0xFFu] + bytes_[1][(a >> 8) & 0xFFu] + bytes_[2][(a >> 16) & 0xFFu];
    }

private:
    // Sums for each value of each byte of the address.
    std::array<std::array<int32_t, 256>, 3> bytes_{};
};

// The gather: hands put() the image byte at P(a) for a = 0 ... count - 1, in
// that order. Throws std::out_of_range, before any byte, when the image holds
// fewer than count bytes or P(count - 1) lies outside it.
template <class Put>
void AddressPass(std::span<const uint8_t> image, std::span<const int> addressLine, int32_t count,
                 Put&& put)
{
    const SourcePositions P(addressLine);
    if (count <= 0)
        return;
    const auto last = static_cast<uint32_t>(count - 1);
    if (image.size() < static_cast<size_t>(count) || static_cast<size_t>(P(last)) >= image.size())
        throw std::out_of_range("wiring reads outside the image");
    for (uint32_t a = 0; a <= last; ++a)
        put(image[static_cast<size_t>(P(a))]);
}

} // namespace ravelpin
