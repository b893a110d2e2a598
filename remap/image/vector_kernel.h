#pragma once

#include "address_pass.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ravelpin {

// How a permutation wiring of 6 lines or more moves 64-byte vectors.
//
// Output addresses are split into a lane (the low 6 lines), the tile's
// vector bits (the higher lines a lane line is read on) and the tile (the
// others). Each lane line read on a higher line has such a partner, so a
// tile is 2^stages source vectors becoming 2^stages output vectors, every
// cache line read and written whole. Stage j pairs the vectors whose index
// differs in bit j and deals their 128 bytes between them, by the bit j of
// the output vector each byte goes to; the last stage also puts each byte in
// its lane, and without stages one permute does. The data map is affine:
// map[b] = matrix · b ^ constant over GF(2).
struct TilePlan {
    explicit TilePlan(std::span<const int> rows) : positions(rows) {}

    // Where the source vectors of the tile at output o start: P(o) ^ flip.
    SourcePositions positions;
    uint32_t flip = 0;
    // Tile t's output o: bit i of t on line tileLines[i]. Lines low in the
    // output or in the source come first, so that tiles that follow each
    // other read and write neighbouring lines and pages.
    std::vector<uint32_t> tileLines;
    std::array<std::array<uint32_t, 256>, 3> tileOutput{};
    int stages = 0;
    // A tile's source and output vectors, from their start.
    std::vector<uint32_t> sourceVector;
    std::vector<uint32_t> outputVector;
    // Per stage, the 64 byte indices of the first vector of a pair and of
    // the second; or the one lane permutation when there is no stage.
    std::vector<uint8_t> index;
    // Row i of the map's bit matrix in byte 7 - i: the input bits output
    // bit i is the parity of.
    uint64_t matrix = 0;
    uint8_t constant = 0;
};

// Gathers the tiles first to end - 1 (in the order of their output
// addresses) of image into burnt.
using TileKernel = void (*)(const TilePlan& plan, const uint8_t* image, uint8_t* burnt,
                            uint32_t first, uint32_t end);

// The kernel this processor runs, or none when it lacks the instructions.
TileKernel VectorKernel();

} // namespace ravelpin
