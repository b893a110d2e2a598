/*
 * Adds one row at a time to a matching that stays cheapest for the rows so far. Each row searches
 * outward from a made-up column 0 until it reaches a free column, then the rows along that path
 * each move over by one column. Rows and columns count from 1 inside, so that 0 can mean none, and
 * from 0 in the result.
 */
#include "least_cost_assignment.h"

#include <cstddef>
#include <limits>

namespace ravelpin {

// The Hungarian method, with potentials on rows and columns.
std::vector<int> Assignment(const std::vector<std::vector<int64_t>>& cost)
{
    const int n = static_cast<int>(cost.size());
    // A quarter of the maximum leaves room to add and subtract potentials without overflow.
    const int64_t inf = std::numeric_limits<int64_t>::max() / 4;
    std::vector<int64_t> u(static_cast<size_t>(n) + 1), v(static_cast<size_t>(n) + 1);
    // p holds the row matched to a column, 0 when free; way holds the column before it on the
    // search path.
    std::vector<int> p(static_cast<size_t>(n) + 1), way(static_cast<size_t>(n) + 1);
    for (int row = 1; row <= n; ++row) {
        p[0] = row;
        int column0 = 0;
        std::vector<int64_t> least(static_cast<size_t>(n) + 1, inf);
        std::vector<bool> used(static_cast<size_t>(n) + 1, false);
        do {
            used[static_cast<size_t>(column0)] = true;
            const int row0 = p[static_cast<size_t>(column0)];
            int64_t delta = inf;
            int column1 = 0;
            for (int column = 1; column <= n; ++column) {
                if (used[static_cast<size_t>(column)])
                    continue;
                // The cost less both potentials: never negative, and zero on matched pairs.
                const int64_t current =
                    cost[static_cast<size_t>(row0 - 1)][static_cast<size_t>(column - 1)] -
                    u[static_cast<size_t>(row0)] - v[static_cast<size_t>(column)];
                if (current < least[static_cast<size_t>(column)]) {
                    least[static_cast<size_t>(column)] = current;
                    way[static_cast<size_t>(column)] = column0;
                }
                if (least[static_cast<size_t>(column)] < delta) {
                    delta = least[static_cast<size_t>(column)];
                    column1 = column;
                }
            }
            // Moving the potentials by delta keeps matched pairs at zero and brings the nearest
            // unvisited column to zero, so it can be visited next.
            for (int column = 0; column <= n; ++column)
                if (used[static_cast<size_t>(column)]) {
                    u[static_cast<size_t>(p[static_cast<size_t>(column)])] += delta;
                    v[static_cast<size_t>(column)] -= delta;
                } else {
                    least[static_cast<size_t>(column)] -= delta;
                }
            column0 = column1;
        } while (p[static_cast<size_t>(column0)] != 0);
        // Walks the path back to column 0. With costs {1, 2} and {1, 5}, row 2 takes column 1 and
        // pushes row 1 to column 2, total 3 instead of 6.
        do {
            const int column1 = way[static_cast<size_t>(column0)];
            p[static_cast<size_t>(column0)] = p[static_cast<size_t>(column1)];
            column0 = column1;
        } while (column0 != 0);
    }
    std::vector<int> assigned(static_cast<size_t>(n));
    for (int column = 1; column <= n; ++column)
        assigned[static_cast<size_t>(p[static_cast<size_t>(column)] - 1)] = column - 1;
    return assigned;
}

} // namespace ravelpin
