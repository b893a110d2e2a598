#pragma once

#include "remap/wiring/board_wiring.h"

#include <array>
#include <cstddef>
#include <functional>
#include <cstdint>
#include <span>
#include <vector>

namespace ravelpin {

// The bytes of an image at the addresses where the mask's bits have the
// given levels, in address order: an image of the other lines.
std::vector<uint8_t> Part(std::span<const uint8_t> image, uint32_t mask, uint32_t levels);

// Per data bit, how many bytes have it set.
using Ones = std::array<int64_t, 8>;
Ones OnesOf(std::span<const uint8_t> image);

// How far two images of `size` bytes are from being one through some data
// wiring: each data line given the pin whose ones, straight or inverted,
// come nearest its own. Pins in stillData are left out.
int64_t OnesDistance(const Ones& seen, const Ones& burnt, int64_t size, uint8_t stillData);

// A part of the image against the same part of the read-back, both of
// 2^lines bytes, solved as a whole image: the wiring found, and how many
// bytes it leaves unexplained.
struct PartWiring {
    BoardWiring wiring;
    size_t differing = 0;
};
using PartSolver = std::function<PartWiring(std::span<const uint8_t> seen,
                                            std::span<const uint8_t> burnt, int lines)>;

// The wiring of a part, on the whole chip: the part's pins are the chip's
// pins outside pinsOut, its lines the lines outside linesOut, each in order.
// The pins in pinsOut are left for the caller to wire.
BoardWiring WholeWiring(const BoardWiring& part, int lines, uint32_t pinsOut, uint32_t linesOut);

} // namespace ravelpin
