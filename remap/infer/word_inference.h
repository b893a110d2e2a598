#pragma once

#include "wiring_inference.h"
#include "remap/image/word_conversion.h"
#include "remap/wiring/word_wiring.h"

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace ravelpin {

// What the comparison of a 16-bit image with its memories read back tells of
// the wiring.
struct InferredWordWiring {
    WordWiring wiring;
    // Per half of the bus (pins D0-D7, D8-D15): what the 8-bit inference
    // found between the microcontroller lines that read it and its pins,
    // address lines counted in words, and which microcontroller line each of
    // its data lines is (lines[h][k] for its line Dk).
    std::array<InferredWiring, 2> halves;
    std::array<std::array<int, 8>, 2> lines{};
    UnreachableFill fill = 0xFF;
    // Bytes of the memories that the wiring found does not explain.
    size_t differing = 0;

    bool ExplainsReadBack() const;
    bool Decided() const;
    bool Certain() const;
};

// Finds the 16-bit wiring such that ScrambleWords(seen, wiring, imageOrder,
// chips) gives burnt (one image for a word-wide memory, two for a pair):
// which eight microcontroller data lines read each half of the bus, from
// statistics of the differences along the address lines that no
// permutation, inverter or data order changes; then each half as an 8-bit
// memory, its own address lines for a pair, the same for a word-wide one.
InferredWordWiring InferWordWiring(std::span<const uint8_t> seen, ByteOrder imageOrder,
                                   std::span<const std::span<const uint8_t>> burnt,
                                   WordChips chips);

} // namespace ravelpin
