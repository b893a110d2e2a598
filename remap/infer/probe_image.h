#pragma once

#include "remap/image/image_buffer.h"

#include <cstdint>

namespace ravelpin {

// An image of 2^lines pseudo-random bytes, the same for the same seed on
// every machine, in which no two address or data lines can be mistaken for
// each other: burnt, then read back through a board, it shows the whole
// wiring.
ImageBuffer ProbeImage(int lines, uint64_t seed);

} // namespace ravelpin
