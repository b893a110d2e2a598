#pragma once

#include "line_statistics.h"
#include "read_back_faults.h"
#include "remap/image/image_buffer.h"
#include "remap/wiring/board_wiring.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace ravelpin {

// Improves a wiring whose chip still differs from the read-back by trying,
// byte for byte, the changes the counts could not rule out: each data line
// exchanged with another, each address inverter flipped, each address line
// exchanged with the two whose counts come nearest, straight or with both
// inverted. Bytes that the stuck pins of `faults` explain are not counted.
// chip is what wiring burns from seen, and stays so. Returns the bytes the
// improved wiring leaves unexplained.
size_t RefineWiring(std::span<const uint8_t> seen, std::span<const uint8_t> burnt,
                    const LineDifferences& seenDifferences, const ReadBackFaults& faults,
                    BoardWiring& wiring, ImageBuffer& chip);

} // namespace ravelpin
