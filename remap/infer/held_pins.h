#pragma once

#include "image_parts.h"
#include "line_statistics.h"
#include "remap/image/image_conversion.h"
#include "remap/wiring/board_wiring.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ravelpin {

// A memory address pin that may be held at a level on the board rather than
// driven by a line. The image's high half along `line` is only padding, as
// for a program that fills the low half of what its socket takes; the half
// of the chip that the held pin keeps from the processor holds the fill, or
// a copy of the other half.
struct HeldPin {
    int pin = 0;
    int line = 0;
    // The line, as the wiring has it on the pin, burns the same chip: the
    // read-back cannot tell the two apart.
    bool lineAlike = false;
    // The chip's halves along the pin are alike: held low or held high
    // burn the same chip, as does a pin stuck while it was read.
    bool eitherLevel = false;
};

// The image lines whose high half is all one byte.
uint32_t PaddedLines(std::span<const uint8_t> seen, int lines);

// The pins of a wiring driven straight or through an inverter by a padded
// line, whose chip (what the wiring burns) holds the fill wherever the line
// is high: holding such a pin at the level where its line is low burns the
// same chip.
std::vector<HeldPin> HeldAlternatives(const BoardWiring& wiring, uint32_t padded,
                                      std::span<const uint8_t> chip, uint8_t fill);

// One pin held, the rest solved on the half of the chip it keeps, where the
// read-back shows it: along the pin, one half of the read-back is all one
// byte (the fill) or both halves are alike (a copy), and the image has a
// padded line; solve: how that half is solved. nullopt when no pin shows it.
struct HeldSolution {
    BoardWiring wiring;
    UnreachableFill fill;
    HeldPin held;
};
std::optional<HeldSolution> WiringWithHeldPin(std::span<const uint8_t> seen,
                                              std::span<const uint8_t> burnt, uint32_t padded,
                                              const LineDifferences& burntDifferences,
                                              const PartSolver& solve);

} // namespace ravelpin
