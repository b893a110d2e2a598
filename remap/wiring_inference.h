#pragma once

#include "board_wiring.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ravelpin {

// What the comparison of an image with a chip read back tells of the wiring.
struct InferredWiring {
    // The wiring that best explains the read-back: scrambling the image with
    // it gives the read-back but for `mismatches` bytes.
    BoardWiring wiring;
    size_t mismatches = 0;
    // Microcontroller address lines, and data lines, that the image cannot
    // tell apart: any choice among a group burns the same chip. Groups of
    // one are left out.
    std::vector<std::vector<int>> addressGroups;
    std::vector<std::vector<int>> dataGroups;
};

// Finds the address and data permutation and the inverters such that
// Scramble(seen, wiring) gives burnt, both images of the same size 2^lines
// bytes (12 to 24 lines). Statistics of the byte differences between
// addresses one line apart, which no permutation of the other lines or
// inverter changes, match the lines; the halves of each line set the
// inverters; the wiring found is then checked byte for byte.
InferredWiring InferWiring(std::span<const uint8_t> seen, std::span<const uint8_t> burnt);

} // namespace ravelpin
