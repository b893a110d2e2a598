#pragma once

#include "image_buffer.h"
#include "image_conversion.h"
#include "remap/wiring/word_wiring.h"

#include <cstdint>
#include <span>
#include <vector>

namespace ravelpin {

// How the memories of a 16-bit bus hold its words: one word-wide memory
// whose image holds each word in `order`, or a pair of 8-bit memories, an
// image each.
struct WordChips {
    bool pair = false;
    ByteOrder order = ByteOrder::Little;
};

// The word at byte offset at of bytes, in order.
inline uint16_t WordAt(std::span<const uint8_t> bytes, size_t at, ByteOrder order)
{
    const auto first = static_cast<uint32_t>(bytes[at]);
    const auto second = static_cast<uint32_t>(bytes[at + 1]);
    return static_cast<uint16_t>(order == ByteOrder::Little ? first | second << 8
                                                            : first << 8 | second);
}

// The images to burn for the image the microcontroller must see, its words
// held in imageOrder: one of 2^(lines + 1) bytes for a word-wide memory, or
// the pair's two of 2^lines bytes, the low memory's first. Words that a held
// pin keeps from the microcontroller hold the fill byte in both bytes, or a
// copy of the reachable half. The wiring must pass WordWiringCheckText.
std::vector<ImageBuffer> ScrambleWords(std::span<const uint8_t> seen, const WordWiring& wiring,
                                       ByteOrder imageOrder, WordChips chips,
                                       UnreachableFill fill = 0xFF);

// What the microcontroller reads, words in imageOrder, from memories holding
// burnt as ScrambleWords gives them. The wiring must be a permutation on
// both sides, no pin held.
ImageBuffer DescrambleWords(std::span<const std::span<const uint8_t>> burnt,
                            const WordWiring& wiring, ByteOrder imageOrder, WordChips chips);

} // namespace ravelpin
