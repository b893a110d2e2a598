#pragma once

#include <cstddef>
#include <cstdint>

// Counting the bytes that differ between two runs, built for each kind of
// processor.
namespace ravelpin {

// How many of the n bytes at a and at b differ.
size_t DifferingRun(const uint8_t* a, const uint8_t* b, size_t n);

} // namespace ravelpin
