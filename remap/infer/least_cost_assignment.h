#pragma once

#include <cstdint>
#include <vector>

namespace ravelpin {

// The assignment of rows to columns of least total cost, cost a square
// matrix: entry r of the result is the column given to row r.
std::vector<int> Assignment(const std::vector<std::vector<int64_t>>& cost);

} // namespace ravelpin
