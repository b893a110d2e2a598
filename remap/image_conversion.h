#pragma once

#include "address_pass.h"
#include "board_wiring.h"
#include "image_buffer.h"
#include "image_permutation.h"

#include <cstdint>
#include <span>

namespace ravelpin {

// The image to burn for the image the microcontroller must see: the window's
// two passes, repeated lines adding up as they do there. The wiring must not
// read outside the image.
ImageBuffer Scramble(std::span<const uint8_t> seen, const BoardWiring& wiring);

// What the microcontroller reads from a chip holding burnt. The wiring must
// be a permutation on both sides.
ImageBuffer Descramble(std::span<const uint8_t> burnt, const BoardWiring& wiring);

// Scramble's or Descramble's bytes computed a piece at a time, for writers
// that need no whole converted image in memory. Same requirements.
class ConvertedPieces {
public:
    ConvertedPieces(std::span<const uint8_t> input, const BoardWiring& wiring, bool descramble);

    size_t Size() const { return input_.size(); }

    // Puts the converted bytes first ... first + out.size() - 1 into out.
    void Fill(size_t first, std::span<uint8_t> out) const;

private:
    std::span<const uint8_t> input_;
    SourcePositions positions_;
    ByteMap map_{};
};

} // namespace ravelpin
