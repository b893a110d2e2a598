#pragma once

#include "line_statistics.h"
#include "remap/image/image_buffer.h"
#include "remap/wiring/board_wiring.h"

#include <cstdint>
#include <span>

namespace ravelpin {

// The pins along which the read-back hardly varies, stuck or not: they say
// nothing of which line drives them, and are left to whichever line remains.
// "Hardly" is measured against the image itself: a small program in a big
// chip varies along its lines in a few thousand pairs of a million, and
// those lines are not still. A pin is still where the read-back varies a
// sixteenth as much as the image does where it varies least, and never more
// than along one pair in 256.
struct StillPins {
    uint32_t address = 0;
    uint8_t data = 0;
};
StillPins FindStillPins(const LineDifferences& seen, const LineDifferences& burnt, size_t size);

// The wiring that the line statistics of an image and of its read-back
// point to: data lines matched on their counts over all lines, then address
// lines bit by bit, then inverters from the halves and the bytes. A pin along
// which the read-back does not vary is given the line left over. Returns the
// wiring with the chip it burns from seen.
struct SolvedWiring {
    BoardWiring wiring;
    ImageBuffer chip;
};
SolvedWiring SolveWiring(std::span<const uint8_t> seen, std::span<const uint8_t> burnt,
                         const LineDifferences& seenDifferences,
                         const LineDifferences& burntDifferences);

} // namespace ravelpin
