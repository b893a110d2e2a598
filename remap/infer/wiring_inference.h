#pragma once

#include "held_pins.h"
#include "line_choices.h"
#include "read_back_faults.h"
#include "remap/wiring/board_wiring.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ravelpin {

// What the comparison of an image with a chip read back tells of the wiring.
struct InferredWiring {
    // The wiring that best explains the read-back, and what the read-back
    // shows beyond it.
    BoardWiring wiring;
    ReadBackFaults faults;
    // What fills the half of the chip that a held pin of the wiring keeps
    // from the processor (unset: a copy of the other half).
    UnreachableFill fill = 0xFF;
    // Pins held at a level in the wiring, and pins the wiring drives by a
    // line that could be held instead.
    std::vector<HeldPin> heldPins;
    // Per memory address pin Ak, and per microcontroller data line Dj.
    std::vector<LineChoice> addressChoices;
    std::array<LineChoice, 8> dataChoices{};
    // Microcontroller address lines, and data lines, that the image cannot
    // tell apart: any choice among a group burns the same chip. Groups of
    // one are left out.
    std::vector<std::vector<int>> addressGroups;
    std::vector<std::vector<int>> dataGroups;
    // Microcontroller address lines the image does not depend on: whether
    // they pass an inverter makes no difference either.
    uint32_t freeLines = 0;
    // Memory address pins along which the read-back does not vary, when
    // they are more than the lines the image does not depend on: some were
    // stuck while the chip was read, and the read-back cannot tell which,
    // nor which of the lines left over each receives.
    uint32_t stillPins = 0;

    // Every line either one the image cannot decide at all or decided by
    // more bytes than the flipped ones could account for, whatever their
    // share: its closest other choice changes more than twice as many bytes,
    // or leaves more than twice as many unexplained. A worn chip with many
    // flipped bytes still shows its wiring.
    // Otherwise the read-back is another image, another capacity, or logic
    // in the path, not this wiring with a faulty chip.
    bool ExplainsReadBack() const;
    // Explains the read-back, with no stuck or still pin.
    bool Decided() const;
    // Whether the read-back leaves the level of a held pin undecided. A line
    // that could be a held pin is no doubt: for this image, both burn the
    // same chip.
    bool HeldInDoubt() const;
    // Decided, with every byte explained, every line told apart and no held
    // pin in doubt.
    bool Certain() const;
};

// Finds the address and data permutation and the inverters such that
// Scramble(seen, wiring) gives burnt, both images of the same size 2^lines
// bytes (12 to 24 lines). Statistics of the byte differences between
// addresses one line apart, which no permutation of the other lines or
// inverter changes, match the lines; the halves of each line set the
// inverters; the wiring found is then checked byte for byte.
InferredWiring InferWiring(std::span<const uint8_t> seen, std::span<const uint8_t> burnt);

} // namespace ravelpin
