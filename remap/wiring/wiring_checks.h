#pragma once

#include "board_wiring.h"
#include "line_wiring.h"
#include "word_wiring.h"

#include <span>
#include <string>
#include <vector>

namespace ravelpin {

// The address pins that make the address pass read at or past the byte count:
// empty when P(count - 1) < count. Otherwise the varying pins wired to a line
// above the capacity's range, or, when there are none, the varying pins that
// share a line with another (their weights add up past the end).
std::vector<int> PinsReadingOutside(const LineWiring& wiring);

// The same for the rows of the varying pins alone, whose count n makes the
// byte count 2^n.
std::vector<int> PinsReadingOutside(std::span<const int> varyingRows);

// The check text that refuses such a wiring, naming the pins ("A3, A12").
std::string ReadingOutsideText(const std::vector<int>& pins);

// What keeps the wiring from being undone, naming the repeated and
// out-of-range lines; empty when both sides are permutations.
std::string PermutationProblems(const BoardWiring& wiring);

// The text that refuses a wiring for a conversion, or empty: a scramble must
// not read outside the image, a descramble must undo a permutation.
std::string WiringCheckText(const BoardWiring& wiring, bool descramble);

// The text that refuses a 16-bit wiring, or empty: each memory's address
// pins on distinct byte lines A1 and up within its capacity (or held), and
// the data lines a permutation of the sixteen pins.
std::string WordWiringCheckText(const WordWiring& wiring);

} // namespace ravelpin
