#pragma once

#include "line_statistics.h"
#include "remap/image/image_buffer.h"
#include "remap/wiring/board_wiring.h"

#include <cstdint>
#include <span>

namespace ravelpin {

// The wiring that the line statistics of an image and of its read-back
// point to: data lines matched on their counts over all lines, then address
// lines bit by bit, then inverters from the halves and the bytes. A pin along
// which the read-back does not vary is given the line left over; one such
// pin, where the image varies along every line, is a stuck pin, and the
// half of the chip it reads is solved on its own. Returns the wiring with
// the chip it burns from seen.
struct SolvedWiring {
    BoardWiring wiring;
    ImageBuffer chip;
};
SolvedWiring SolveWiring(std::span<const uint8_t> seen, std::span<const uint8_t> burnt,
                         const LineDifferences& seenDifferences,
                         const LineDifferences& burntDifferences);

} // namespace ravelpin
