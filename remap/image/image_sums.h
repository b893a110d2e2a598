#pragma once

#include "remap/wiring/word_wiring.h"

#include <cstdint>
#include <span>

namespace ravelpin {

// The checks a programmer or a ROM catalogue shows for an image: the sum of
// its bytes modulo 2^16 ("0x3F2A") and its CRC-32, the one of zip and PNG
// ("1a2b3c4d").
struct ImageSums {
    uint16_t byteSum = 0;
    uint32_t crc32 = 0;
};

// Sums an image given a piece at a time, in order.
class SumCounter {
public:
    void Add(std::span<const uint8_t> bytes);
    ImageSums Sums() const { return {sum_, ~crc_}; }

private:
    uint16_t sum_ = 0;
    uint32_t crc_ = 0xFFFFFFFFu;
};

ImageSums SumsOf(std::span<const uint8_t> image);

// The sum modulo 2^16 of the 16-bit words of an image whose words hold their
// bytes in order, as a programmer of a word-wide memory shows it.
uint16_t WordSum(std::span<const uint8_t> image, ByteOrder order);

} // namespace ravelpin
