/*
 * Turns the wiring of a 16-bit bus into forms that can be applied: one 8-bit wiring per memory for
 * the addresses, and two 256-entry tables with a flip mask for the data. The tables only route
 * bits. The mask is already in pin order, so one XOR after the lookups finishes a word.
 */
#include "word_wiring.h"

#include <bit>
#include <numeric>

namespace ravelpin {

namespace {

// The word whose bit destination[i] is bit i of value.
uint16_t Moved(uint32_t value, const std::array<int, 16>& destination)
{
    uint32_t moved = 0;
    for (size_t i = 0; i < destination.size(); ++i)
        if (value & (1u << i))
            moved |= 1u << destination[i];
    return static_cast<uint16_t>(moved);
}

} // namespace

WordWiring IdentityWordWiring(int lines)
{
    WordWiring wiring;
    wiring.lines = lines;
    ChipAddress chip;
    chip.address.resize(static_cast<size_t>(lines));
    std::iota(chip.address.begin(), chip.address.end(), 1);
    wiring.chips.push_back(chip);
    return wiring;
}

BoardWiring ByteLanes(const WordWiring& wiring, size_t half)
{
    const ChipAddress& chip = wiring.Chip(half);
    BoardWiring lanes = IdentityWiring(wiring.lines + 1);
    for (size_t k = 0; k < static_cast<size_t>(wiring.lines); ++k)
        lanes.address[k + 1] = chip.address[k];
    // The mask drops bits above the memory's pins. The shift skips lane pin 0, the byte select:
    // with 3 lines, 0b101 becomes 0b1010.
    lanes.addressInverted = (chip.inverted & ((uint32_t{1} << wiring.lines) - 1)) << 1;
    return lanes;
}

WordMap::WordMap(const WordWiring& wiring)
{
    for (uint32_t b = 0; b < 256; ++b) {
        low_[b] = Moved(b, wiring.data);
        high_[b] = Moved(b << 8, wiring.data);
    }
    flip_ = Moved(wiring.dataInverted, wiring.data);
}

WordMap WordMap::Inverse() const
{
    std::array<int, 16> back{};
    for (int j = 0; j < 16; ++j) {
        // XORing flip_ off leaves one bit: if data[0] is 3, word 1 gives 0x0008, so back[3] = 0.
        const uint16_t pin = (*this)(static_cast<uint16_t>(1u << j)) ^ flip_;
        back[static_cast<size_t>(std::countr_zero(pin))] = j;
    }
    WordMap inverse;
    for (uint32_t b = 0; b < 256; ++b) {
        inverse.low_[b] = Moved(b, back);
        inverse.high_[b] = Moved(b << 8, back);
    }
    // The flip was applied after routing, so undoing it first means routing the mask back too.
    inverse.flip_ = Moved(flip_, back);
    return inverse;
}

} // namespace ravelpin
