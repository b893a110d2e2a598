#pragma once

#include "bit_planes.h"
#include "line_statistics.h"

#include <cstdint>
#include <span>

// What the bit planes need of the processor, built for each kind of it.
namespace ravelpin {

// The eight planes' words of each 64 bytes of bytes, whose size is a
// multiple of 64, into words: plane j's word of the bytes at 64 w into
// words[8 w + j].
void PlaneWords(std::span<const uint8_t> bytes, uint64_t* words);

// Differences and HighHalves on the planes of an image of 2^lines bytes,
// adding to the counts given.
void CountDifferences(const BitPlanes& planes, int lines, LineDifferences& differences);
void CountHalves(const BitPlanes& planes, int lines, BitCounts& counts);

} // namespace ravelpin
