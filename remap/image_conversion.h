#pragma once

#include "board_wiring.h"
#include "image_buffer.h"

#include <cstdint>
#include <span>

namespace ravelpin {

// The image to burn for the image the microcontroller must see: the window's
// two passes, repeated lines adding up as they do there. The wiring must not
// read outside the image.
ImageBuffer Scramble(std::span<const uint8_t> seen, const BoardWiring& wiring);

// What the microcontroller reads from a chip holding burnt. The wiring must
// be a permutation on both sides.
ImageBuffer Descramble(std::span<const uint8_t> burnt, const BoardWiring& wiring);

} // namespace ravelpin
