/*
 * Converts images for a 16-bit bus by pairing the byte-wide Scramble and Descramble, which handle
 * the address lines, with a map over whole words, which handles the data lines. Scrambling moves
 * bytes first and maps words after; descrambling maps first and moves after. Where the two
 * memories' address wirings differ, each direction runs once per half.
 */
#include "word_conversion.h"

#include <algorithm>
#include <stdexcept>

namespace ravelpin {

namespace {

// Inverse of WordAt in the same order: 0x1234 is stored as 34 12 in Little order.
void PutWord(std::span<uint8_t> bytes, size_t at, ByteOrder order, uint16_t word)
{
    const auto low = static_cast<uint8_t>(word);
    const auto high = static_cast<uint8_t>(word >> 8);
    bytes[at] = order == ByteOrder::Little ? low : high;
    bytes[at + 1] = order == ByteOrder::Little ? high : low;
}

// How many memories' address wirings differ: a conversion each.
size_t Halves(const WordWiring& wiring)
{
    return wiring.WiredApart() ? 2 : 1;
}

} // namespace

std::vector<ImageBuffer> ScrambleWords(std::span<const uint8_t> seen, const WordWiring& wiring,
                                       ByteOrder imageOrder, WordChips chips,
                                       UnreachableFill fill)
{
    const WordMap map(wiring);
    // The split below takes even bytes for the low memory, so a pair's words are laid low byte
    // first whatever chips.order says.
    const ByteOrder chipOrder = chips.pair ? ByteOrder::Little : chips.order;
    std::vector<ImageBuffer> words;
    for (size_t half = 0; half < Halves(wiring); ++half) {
        // Address lines move whole words; the data lines then remap each word
        // the microcontroller can reach.
        const BoardWiring lanes = ByteLanes(wiring, half);
        ImageBuffer moved = Scramble(seen, lanes, fill);
        const uint32_t tied = lanes.TiedPins();
        const uint32_t tiedHigh = lanes.TiedHighPins();
        const std::span<uint8_t> bytes = moved.Bytes();
        // With a fill, only words whose held address bits match the tied-high levels are mapped;
        // mapping the others would alter their fill byte. Without one, every word is mapped,
        // copies included.
        for (size_t at = 0; at < bytes.size(); at += 2)
            if (!fill || (static_cast<uint32_t>(at) & tied) == tiedHigh)
                PutWord(bytes, at, chipOrder, map(WordAt(bytes, at, imageOrder)));
        words.push_back(std::move(moved));
    }
    if (!chips.pair)
        return words;
    std::vector<ImageBuffer> memories;
    for (size_t half = 0; half < 2; ++half) {
        // A single conversion serves both memories; otherwise each takes its bytes from its own
        // half's.
        const std::span<const uint8_t> from = words[std::min(half, words.size() - 1)].Bytes();
        ImageBuffer memory(from.size() / 2);
        const std::span<uint8_t> to = memory.Bytes();
        for (size_t c = 0; c < to.size(); ++c)
            to[c] = from[2 * c + half];
        memories.push_back(std::move(memory));
    }
    return memories;
}

ImageBuffer DescrambleWords(std::span<const std::span<const uint8_t>> burnt,
                            const WordWiring& wiring, ByteOrder imageOrder, WordChips chips)
{
    const WordMap undo = WordMap(wiring).Inverse();
    const size_t size = wiring.ImageSize();
    const size_t memories = chips.pair ? 2 : 1;
    if (burnt.size() != memories)
        throw std::invalid_argument("one image per memory");
    for (const auto& memory : burnt)
        if (memory.size() != size / memories)
            throw std::out_of_range("image size differs from the wiring's");
    // Both memories of a pair are read at the same chip address c, the second giving bits 8 to 15.
    const auto chipWord = [&](size_t c) -> uint16_t {
        if (!chips.pair)
            return WordAt(burnt[0], 2 * c, chips.order);
        return static_cast<uint16_t>(burnt[0][c] | burnt[1][c] << 8);
    };
    ImageBuffer seen(size);
    for (size_t half = 0; half < Halves(wiring); ++half) {
        ImageBuffer words(size);
        for (size_t c = 0; c < size / 2; ++c)
            PutWord(words.Bytes(), 2 * c, imageOrder, undo(chipWord(c)));
        ImageBuffer part = Descramble(words.Bytes(), ByteLanes(wiring, half));
        if (Halves(wiring) == 1)
            return part;
        // Keep the bits of the lines that read this half's memory.
        uint16_t lines = 0;
        // Line j belongs to the half holding its data pin: pin 11 gives 11 / 8 = 1.
        for (size_t j = 0; j < wiring.data.size(); ++j)
            if (static_cast<size_t>(wiring.data[j] / 8) == half)
                lines = static_cast<uint16_t>(lines | 1u << j);
        std::array<uint8_t, 2> mask{};
        PutWord(mask, 0, imageOrder, lines);
        const std::span<uint8_t> to = seen.Bytes();
        const std::span<const uint8_t> from = part.Bytes();
        for (size_t at = 0; at < size; ++at)
            to[at] = static_cast<uint8_t>(to[at] | (from[at] & mask[at & 1]));
    }
    return seen;
}

} // namespace ravelpin
