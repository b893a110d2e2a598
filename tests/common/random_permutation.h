#pragma once

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace ravelpin::testing {

// The lines 0 to lines - 1 in a random order: a wiring without repeats.
inline std::vector<int> RandomPermutation(size_t lines, std::mt19937& random)
{
    std::vector<int> rows(lines);
    std::iota(rows.begin(), rows.end(), 0);
    std::shuffle(rows.begin(), rows.end(), random);
    return rows;
}

} // namespace ravelpin::testing
