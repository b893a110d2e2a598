#include "image_sums.h"

#include <array>

namespace ravelpin {

namespace {

// The CRC-32 of each byte value, the polynomial reflected (0xEDB88320).
constexpr std::array<uint32_t, 256> CrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t value = 0; value < 256; ++value) {
        uint32_t crc = value;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ ((crc & 1u) ? 0xEDB88320u : 0u);
        table[value] = crc;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = CrcTable();

} // namespace

void SumCounter::Add(std::span<const uint8_t> bytes)
{
    uint32_t sum = sum_;
    uint32_t crc = crc_;
    for (const uint8_t byte : bytes) {
        sum += byte;
        crc = (crc >> 8) ^ kCrcTable[(crc ^ byte) & 0xFFu];
    }
    sum_ = static_cast<uint16_t>(sum);
    crc_ = crc;
}

ImageSums SumsOf(std::span<const uint8_t> image)
{
    SumCounter counter;
    counter.Add(image);
    return counter.Sums();
}

uint16_t WordSum(std::span<const uint8_t> image, ByteOrder order)
{
    // Each byte adds its value at the weight of its place in the word.
    uint32_t even = 0;
    uint32_t odd = 0;
    for (size_t at = 0; at + 1 < image.size(); at += 2) {
        even += image[at];
        odd += image[at + 1];
    }
    const uint32_t sum = order == ByteOrder::Little ? even + (odd << 8) : (even << 8) + odd;
    return static_cast<uint16_t>(sum);
}

} // namespace ravelpin
