#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Eight bytes compared at once in a 64-bit word, on any processor.
namespace ravelpin::byte_lanes {

inline uint64_t Word(const uint8_t* bytes)
{
    uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

constexpr uint64_t kLanes = 0x0101010101010101ull;

// A byte of 0x01 in each lane of x that is not zero.
inline uint64_t NonzeroLanes(uint64_t x)
{
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    return (((x & kLow7) + kLow7) | x) >> 7 & kLanes;
}

// How many lanes hold 0x01, the rest being zero: their sum lands in the top
// lane (machines without a population count instruction call a function).
inline size_t LaneCount(uint64_t lanes)
{
    return static_cast<size_t>((lanes * kLanes) >> 56);
}

// How many of n bytes differ between a and b, eight at a time.
inline size_t DifferingRun(const uint8_t* a, const uint8_t* b, size_t n)
{
    size_t differing = 0;
    size_t k = 0;
    for (; k + 8 <= n; k += 8)
        differing += LaneCount(NonzeroLanes(Word(a + k) ^ Word(b + k)));
    for (; k < n; ++k)
        differing += a[k] != b[k];
    return differing;
}

} // namespace ravelpin::byte_lanes
