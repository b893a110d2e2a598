#pragma once

#include "line_statistics.h"
#include "remap/wiring/board_wiring.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

namespace ravelpin {

// The closest other choice for one line of a wiring, and how many bytes of
// the chip it would change: how clearly the image decided that line.
struct LineChoice {
    int line = 0; // the microcontroller line of an address pin, the memory pin of a data line
    bool inverted = false;
    size_t changes = 0;
    // Where the changes alone are too few to outweigh the flipped bytes of
    // the read-back: how many bytes of it this choice leaves unexplained.
    std::optional<size_t> unexplained;
};

// Bytes changed by exchanging two address lines, each pair counted once.
class AddressExchanges {
public:
    explicit AddressExchanges(std::span<const uint8_t> seen) : seen_(seen) {}

    size_t Changes(int i, int j, bool mirrored);

    // Counts the exchanges not yet known, every other one on a second
    // thread: each reads the whole image.
    void CountAll(const std::vector<std::tuple<int, int, bool>>& exchanges);

private:
    static std::tuple<int, int, bool> Key(int i, int j, bool mirrored)
    {
        return {std::min(i, j), std::max(i, j), mirrored};
    }

    std::span<const uint8_t> seen_;
    std::map<std::tuple<int, int, bool>, size_t> changes_;
};

// The closest other choice for each address pin: its inverter flipped, or
// its line exchanged, straight or mirrored, with one of the two lines whose
// counts come nearest (bytes changed by an exchange show in the counts).
// A held pin's entry is left for the caller.
std::vector<LineChoice> AddressChoices(const BoardWiring& wiring, const LineDifferences& seen,
                                       AddressExchanges& exchanges);

// The closest other choice for each data line: its inverter flipped, which
// changes every byte, or its pin exchanged with another line's. values:
// how many bytes of the image hold each value.
std::array<LineChoice, 8> DataChoices(const BoardWiring& wiring,
                                      const std::array<size_t, 256>& values, size_t size);

// The wiring that an address pin's, or a data line's, closest other choice
// gives.
BoardWiring AddressAlternative(BoardWiring wiring, size_t k, const LineChoice& choice);
BoardWiring DataAlternative(BoardWiring wiring, size_t j, const LineChoice& choice);

} // namespace ravelpin
