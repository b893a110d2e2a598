#pragma once

#include "image_permutation.h"

namespace ravelpin {

// GatherImage byte by byte, on any processor and for any wiring, on up to
// `threads` threads: the bytes whose addresses differ in the lowest lines
// are gathered together, and the lines that bring in the neighbours of
// what they read next to them, so that every cache line read or written is
// used whole while it is cached. The caller has checked the sizes, and that
// a flip comes with a permutation.
void RunGather(std::span<const uint8_t> image, std::span<const int> rows, const ByteMap& map,
               std::span<uint8_t> burnt, uint32_t flip, unsigned threads);

} // namespace ravelpin
