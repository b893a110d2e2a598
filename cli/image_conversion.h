#pragma once

#include "board_wiring.h"

#include <cstdint>
#include <span>
#include <vector>

namespace ravelpin::cli {

// The image to burn for the image the microcontroller must see: the window's
// two passes, repeated lines adding up as they do there. The wiring must not
// read outside the image.
std::vector<uint8_t> Scramble(std::span<const uint8_t> seen, const BoardWiring& wiring);

// What the microcontroller reads from a chip holding burnt. The wiring must
// be a permutation on both sides.
std::vector<uint8_t> Descramble(std::span<const uint8_t> burnt, const BoardWiring& wiring);

} // namespace ravelpin::cli
