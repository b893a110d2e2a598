#pragma once

#include "image_parts.h"
#include "line_statistics.h"
#include "remap/wiring/board_wiring.h"

#include <cstdint>
#include <optional>
#include <span>

namespace ravelpin {

// A read-back that does not vary along more address pins than the image has
// lines it does not depend on: some pins were stuck while it was read, and
// the read-back is one part of the chip, repeated. That part is the image
// with as many of its lines held at a level; which lines and levels is found
// from how often each data bit is set there, and the rest is solved as a
// whole image of the part. stillPins: the pins along which the read-back
// does not vary; guess: the lines a first solve gave them, tried when the
// lines are too many to try every choice; solve: how a part is solved. Up
// to three stuck pins; nullopt
// when there are none or more.
std::optional<BoardWiring> WiringThroughStuckPins(std::span<const uint8_t> seen,
                                                  std::span<const uint8_t> burnt,
                                                  const LineDifferences& seenDifferences,
                                                  uint32_t stillPins, uint8_t stillData,
                                                  uint32_t guess, const PartSolver& solve);

} // namespace ravelpin
