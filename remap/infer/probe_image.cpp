/*
 * Fills an image with bytes drawn from a seeded generator, eight per step.
 */
#include "probe_image.h"

namespace ravelpin {

namespace {

// SplitMix64: a fixed, well-mixed sequence that no library version changes.
uint64_t NextRandom(uint64_t& state)
{
    uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

} // namespace

ImageBuffer ProbeImage(int lines, uint64_t seed)
{
    ImageBuffer probe(size_t{1} << lines);
    const auto bytes = probe.Bytes();
    uint64_t state = seed;
    // Shifts take the low byte first whatever the machine's byte order; whole steps need lines to
    // be at least 3.
    for (size_t a = 0; a < bytes.size(); a += 8) {
        const uint64_t word = NextRandom(state);
        for (size_t k = 0; k < 8; ++k)
            bytes[a + k] = static_cast<uint8_t>(word >> (8 * k));
    }
    return probe;
}

} // namespace ravelpin
