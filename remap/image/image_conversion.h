#pragma once

#include "address_pass.h"
#include "image_buffer.h"
#include "image_permutation.h"
#include "remap/wiring/board_wiring.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace ravelpin {

// What fills the addresses of a chip that a pin held at a level keeps the
// microcontroller from reaching: a byte, or (unset) a copy of the reachable
// half, so that the board works whatever level the pin really has.
using UnreachableFill = std::optional<uint8_t>;

// Whether Scramble and Descramble of a whole image gather it a cache line
// at a time: no pin held, and inverters only on a permutation.
bool WholeImageGather(const BoardWiring& wiring);

// The image to burn for the image the microcontroller must see: the window's
// two passes, repeated lines adding up as they do there, inverters undone.
// The wiring must not read outside the image.
ImageBuffer Scramble(std::span<const uint8_t> seen, const BoardWiring& wiring,
                     UnreachableFill fill = 0xFF);

// What the microcontroller reads from a chip holding burnt. The wiring's
// lines must be a permutation on both sides; a microcontroller line that no
// pin reaches reads the same either way.
ImageBuffer Descramble(std::span<const uint8_t> burnt, const BoardWiring& wiring);

// Scramble's or Descramble's bytes computed a piece at a time, for writers
// that need no whole converted image in memory. Same requirements.
class ConvertedPieces {
public:
    ConvertedPieces(std::span<const uint8_t> input, const BoardWiring& wiring, bool descramble,
                    UnreachableFill fill = 0xFF);

    size_t Size() const { return input_.size(); }

    // Puts the converted bytes first ... first + out.size() - 1 into out.
    void Fill(size_t first, std::span<uint8_t> out) const;

private:
    uint32_t Position(uint32_t address) const
    {
        return sums_[0][address & 0xFFu] + sums_[1][(address >> 8) & 0xFFu] +
               sums_[2][(address >> 16) & 0xFFu];
    }

    std::span<const uint8_t> input_;
    // The sum of the weights of an address's set bits, a table per byte.
    std::array<std::array<uint32_t, 256>, 3> sums_{};
    uint32_t flipBefore_ = 0; // output address bits inverted before the sum
    uint32_t flipAfter_ = 0;  // input address bits inverted after it
    uint32_t tied_ = 0;       // output address bits held at a level
    uint32_t tiedHigh_ = 0;   // of which held high
    UnreachableFill fill_;
    ByteMap map_{};
};

} // namespace ravelpin
