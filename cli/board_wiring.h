#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ravelpin::cli {

// A board's wiring for chips of 2^lines bytes, read as the window reads it:
// address entry k is the microcontroller address line wired to memory pin Ak,
// data entry j the memory data pin wired to microcontroller line Dj.
struct BoardWiring {
    int lines = 0;
    std::vector<int> address; // at least `lines` entries; those above are not wired
    std::array<int, 8> data{0, 1, 2, 3, 4, 5, 6, 7};

    std::span<const int> VaryingRows() const
    {
        return {address.data(), static_cast<size_t>(lines)};
    }
};

// Every pin on the line of its own number.
BoardWiring IdentityWiring(int lines);

// A line named "A7" or "7" for prefix 'A', below limit. Throws CheckFailure.
int ParseLine(std::string_view token, char prefix, int limit);

// A comma-separated list of lines, entry 0 first. Throws CheckFailure.
std::vector<int> ParseLineList(std::string_view text, char prefix, int limit);

// What keeps the wiring from being undone, naming the repeated and
// out-of-range lines; empty when both sides are permutations.
std::string PermutationProblems(const BoardWiring& wiring);

} // namespace ravelpin::cli
