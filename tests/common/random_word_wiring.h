#pragma once

#include "random_permutation.h"
#include "remap/wiring/word_wiring.h"

#include <algorithm>
#include <random>

namespace ravelpin::testing {

// A random 16-bit wiring: each memory's pins on a shuffle of the byte lines A1
// to A(lines), some held, inverters anywhere.
inline WordWiring RandomWordWiring(int lines, bool apart, size_t tied, std::mt19937& random)
{
    WordWiring wiring = IdentityWordWiring(lines);
    wiring.chips.resize(apart ? 2 : 1);
    for (ChipAddress& chip : wiring.chips) {
        chip.address = RandomPermutation(static_cast<size_t>(lines), random);
        for (int& line : chip.address)
            ++line;
        chip.inverted = static_cast<uint32_t>(random()) & ((1u << lines) - 1);
        for (size_t n = 0; n < tied; ++n)
            chip.address[random() % static_cast<size_t>(lines)] =
                random() % 2 ? kTiedLow : kTiedHigh;
    }
    std::shuffle(wiring.data.begin(), wiring.data.end(), random);
    wiring.dataInverted = static_cast<uint16_t>(random());
    return wiring;
}

} // namespace ravelpin::testing
