#pragma once

#include <array>

namespace ravelpin {

inline constexpr int kAddressPins = 16;
inline constexpr int kDataLines = 8;

// The user's wiring, as the window's selectors give it. Nothing requires the
// lines to form a permutation; the passes define what repeated lines do.
struct LineWiring {
    int CapacityChoice = 3;
    // Entry k: the microcontroller address line wired to memory pin Ak.
    std::array<int, kAddressPins> AddressLine{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // Entry j: the memory data pin wired to microcontroller data line Dj.
    std::array<int, kDataLines> DataPin{0, 1, 2, 3, 4, 5, 6, 7};
};

} // namespace ravelpin
