#pragma once

#include "image_permutation.h"

namespace ravelpin {

// Whether VectorGather can gather through rows with map on this processor:
// it needs byte permutes across 64-byte vectors and affine byte maps, a
// permutation of 6 lines or more, and a map that is a data wiring (bits
// moved and some inverted).
bool VectorGatherRuns(std::span<const int> rows, const ByteMap& map);

// GatherImage 64 bytes at a time, on the calling thread, where
// VectorGatherRuns; the caller has checked the sizes.
void VectorGather(std::span<const uint8_t> image, std::span<const int> rows, const ByteMap& map,
                  std::span<uint8_t> burnt, uint32_t flip);

} // namespace ravelpin
