#pragma once

#include "line_statistics.h"
#include "remap/wiring/board_wiring.h"

#include <cstdint>
#include <span>

namespace ravelpin {

// A small program in a big chip: the lines above it have alike counts, yet
// where the program lies can still tell them apart (code across 0x400-0xBFF
// sits on two of them). Tries every assignment, with inverters, of the lines
// of alike counts to the pins they drive now (when they are few enough to
// try them all), judged on the bytes that are not the image's most common
// one, and keeps one that places more of them right. Returns whether the
// wiring changed.
bool PlaceAlikeLines(std::span<const uint8_t> seen, std::span<const uint8_t> burnt,
                     const LineDifferences& seenDifferences, BoardWiring& wiring);

} // namespace ravelpin
