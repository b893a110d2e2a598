#include "wiring_inference.h"

#include "image_conversion.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace ravelpin {

namespace {

using Counts = std::vector<std::array<int64_t, 8>>; // per address line, per data bit

int LinesOf(size_t size)
{
    for (int lines = 12; lines <= 24; ++lines)
        if (size == size_t{1} << lines)
            return lines;
    throw std::invalid_argument("image size is not a power of two from 4 KiB to 16 MiB");
}

// For each address line i and data bit j: how many address pairs one line i
// apart differ in bit j. A permutation of the other lines, an inverter on
// any line and a permutation of the data bits only move these counts about.
Counts Differences(std::span<const uint8_t> image, int lines)
{
    Counts counts(static_cast<size_t>(lines));
    for (int i = 0; i < lines; ++i) {
        std::array<int64_t, 256> histogram{};
        const size_t step = size_t{1} << i;
        for (size_t block = 0; block < image.size(); block += 2 * step)
            for (size_t a = block; a < block + step; ++a)
                ++histogram[image[a] ^ image[a + step]];
        for (int d = 0; d < 256; ++d)
            for (int j = 0; j < 8; ++j)
                if (d & (1 << j))
                    counts[static_cast<size_t>(i)][static_cast<size_t>(j)] +=
                        histogram[static_cast<size_t>(d)];
    }
    return counts;
}

// Adds to counts[j] the number of bytes of a histogram with bit j set.
void AddBits(const std::array<int64_t, 256>& histogram, std::array<int64_t, 8>& counts)
{
    for (int value = 0; value < 256; ++value)
        for (int j = 0; j < 8; ++j)
            if (value & (1 << j))
                counts[static_cast<size_t>(j)] += histogram[static_cast<size_t>(value)];
}

// For each address line i and data bit j: how many bytes whose address has
// line i high have bit j set; and, last, per data bit, how many bytes in all.
Counts HighHalves(std::span<const uint8_t> image, int lines)
{
    Counts counts(static_cast<size_t>(lines) + 1);
    std::array<int64_t, 256> all{};
    for (uint8_t byte : image)
        ++all[byte];
    AddBits(all, counts[static_cast<size_t>(lines)]);
    for (int i = 0; i < lines; ++i) {
        std::array<int64_t, 256> high{};
        const size_t step = size_t{1} << i;
        for (size_t block = step; block < image.size(); block += 2 * step)
            for (size_t a = block; a < block + step; ++a)
                ++high[image[a]];
        AddBits(high, counts[static_cast<size_t>(i)]);
    }
    return counts;
}

// The assignment of rows to columns of least total cost (Hungarian method).
std::vector<int> Assignment(const std::vector<std::vector<int64_t>>& cost)
{
    const int n = static_cast<int>(cost.size());
    const int64_t inf = std::numeric_limits<int64_t>::max() / 4;
    std::vector<int64_t> u(static_cast<size_t>(n) + 1), v(static_cast<size_t>(n) + 1);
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
                const int64_t current = cost[static_cast<size_t>(row0 - 1)]
                                            [static_cast<size_t>(column - 1)] -
                                        u[static_cast<size_t>(row0)] -
                                        v[static_cast<size_t>(column)];
                if (current < least[static_cast<size_t>(column)]) {
                    least[static_cast<size_t>(column)] = current;
                    way[static_cast<size_t>(column)] = column0;
                }
                if (least[static_cast<size_t>(column)] < delta) {
                    delta = least[static_cast<size_t>(column)];
                    column1 = column;
                }
            }
            for (int column = 0; column <= n; ++column)
                if (used[static_cast<size_t>(column)]) {
                    u[static_cast<size_t>(p[static_cast<size_t>(column)])] += delta;
                    v[static_cast<size_t>(column)] -= delta;
                } else {
                    least[static_cast<size_t>(column)] -= delta;
                }
            column0 = column1;
        } while (p[static_cast<size_t>(column0)] != 0);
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

size_t Mismatches(std::span<const uint8_t> seen, std::span<const uint8_t> burnt,
                  const BoardWiring& wiring)
{
    const ImageBuffer rebuilt = Scramble(seen, wiring);
    size_t differing = 0;
    for (size_t a = 0; a < burnt.size(); ++a)
        differing += rebuilt.Bytes()[a] != burnt[a];
    return differing;
}

// Indices whose rows are equal, in groups of two or more.
template <class Row> std::vector<std::vector<int>> EqualGroups(const std::vector<Row>& rows)
{
    std::vector<std::vector<int>> groups;
    std::vector<bool> grouped(rows.size());
    for (size_t a = 0; a < rows.size(); ++a) {
        if (grouped[a])
            continue;
        std::vector<int> group{static_cast<int>(a)};
        for (size_t b = a + 1; b < rows.size(); ++b)
            if (rows[b] == rows[a]) {
                group.push_back(static_cast<int>(b));
                grouped[b] = true;
            }
        if (group.size() > 1)
            groups.push_back(group);
    }
    return groups;
}

} // namespace

InferredWiring InferWiring(std::span<const uint8_t> seen, std::span<const uint8_t> burnt)
{
    if (seen.size() != burnt.size())
        throw std::invalid_argument("the image and the read-back differ in size");
    const int lines = LinesOf(seen.size());
    const auto n = static_cast<size_t>(lines);
    const Counts seenDiff = Differences(seen, lines);
    const Counts burntDiff = Differences(burnt, lines);

    // Data bits first: a data bit's counts over all lines, in any order.
    const auto column = [&](const Counts& counts, size_t bit) {
        std::vector<int64_t> values;
        for (const auto& row : counts)
            values.push_back(row[bit]);
        std::sort(values.begin(), values.end());
        return values;
    };
    std::vector<std::vector<int64_t>> dataCost(8, std::vector<int64_t>(8));
    std::vector<std::vector<int64_t>> seenColumns;
    for (size_t j = 0; j < 8; ++j) {
        seenColumns.push_back(column(seenDiff, j));
        for (size_t pin = 0; pin < 8; ++pin) {
            const auto burntColumn = column(burntDiff, pin);
            for (size_t i = 0; i < n; ++i)
                dataCost[j][pin] += std::llabs(seenColumns[j][i] - burntColumn[i]);
        }
    }
    InferredWiring inferred;
    BoardWiring& wiring = inferred.wiring;
    wiring = IdentityWiring(lines);
    const std::vector<int> data = Assignment(dataCost);
    std::copy(data.begin(), data.end(), wiring.data.begin());

    // Then memory pin k to microcontroller line i, bit by bit of the data.
    std::vector<std::vector<int64_t>> addressCost(n, std::vector<int64_t>(n));
    for (size_t k = 0; k < n; ++k)
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < 8; ++j)
                addressCost[k][i] += std::llabs(
                    burntDiff[k][static_cast<size_t>(data[j])] - seenDiff[i][j]);
    const std::vector<int> rows = Assignment(addressCost);
    std::copy(rows.begin(), rows.end(), wiring.address.begin());

    // Inverters: a data bit set as often as clear elsewhere; an address line
    // whose high half looks like the other's low half.
    const Counts seenHalves = HighHalves(seen, lines);
    const Counts burntHalves = HighHalves(burnt, lines);
    const int64_t all = static_cast<int64_t>(seen.size());
    for (size_t j = 0; j < 8; ++j) {
        const int64_t seenOnes = seenHalves[n][j];
        const int64_t burntOnes = burntHalves[n][static_cast<size_t>(data[j])];
        if (std::llabs(all - seenOnes - burntOnes) < std::llabs(seenOnes - burntOnes))
            wiring.dataInverted |= static_cast<uint8_t>(1u << j);
    }
    for (size_t k = 0; k < n; ++k) {
        const auto i = static_cast<size_t>(rows[k]);
        int64_t straight = 0;
        int64_t crossed = 0;
        for (size_t j = 0; j < 8; ++j) {
            int64_t burntHigh = burntHalves[k][static_cast<size_t>(data[j])];
            if (wiring.dataInverted & (1u << j))
                burntHigh = all / 2 - burntHigh;
            const int64_t seenHigh = seenHalves[i][j];
            const int64_t seenLow = seenHalves[n][j] - seenHigh;
            straight += std::llabs(burntHigh - seenHigh);
            crossed += std::llabs(burntHigh - seenLow);
        }
        if (crossed < straight)
            wiring.addressInverted |= uint32_t{1} << k;
    }
    // Where a data bit is set as often as clear, or a line's halves look
    // alike, the counts cannot set the inverter: the bytes themselves do. A
    // wrong data inverter spoils one bit of every byte; a wrong address
    // inverter, whole halves.
    {
        const ImageBuffer chip = Scramble(seen, wiring);
        const std::span<const uint8_t> rebuilt = chip.Bytes();
        uint8_t flippedPins = 0;
        for (size_t j = 0; j < 8; ++j) {
            const auto bit = static_cast<uint8_t>(1u << data[j]);
            size_t differing = 0;
            for (size_t a = 0; a < burnt.size(); ++a)
                differing += ((rebuilt[a] ^ burnt[a]) & bit) != 0;
            if (differing > burnt.size() / 2) {
                wiring.dataInverted ^= static_cast<uint8_t>(1u << j);
                flippedPins |= bit;
            }
        }
        // Flipping those inverters flips those bits of the rebuilt chip.
        for (size_t a = 0; a < burnt.size(); ++a)
            inferred.mismatches += (rebuilt[a] ^ burnt[a]) != flippedPins;
    }
    for (size_t k = 0; k < n && inferred.mismatches > 0; ++k) {
        BoardWiring flipped = wiring;
        flipped.addressInverted ^= uint32_t{1} << k;
        if (const size_t differing = Mismatches(seen, burnt, flipped);
            differing < inferred.mismatches) {
            wiring = flipped;
            inferred.mismatches = differing;
        }
    }

    // Lines the image cannot tell apart: equal counts, and the same chip
    // burnt whichever way they are wired.
    for (const auto& group : EqualGroups(seenDiff)) {
        std::vector<int> same{group[0]};
        for (size_t g = 1; g < group.size(); ++g) {
            BoardWiring swapped = wiring;
            for (auto& row : swapped.address)
                row = row == group[0] ? group[g] : row == group[g] ? group[0] : row;
            if (Mismatches(seen, burnt, swapped) == inferred.mismatches)
                same.push_back(group[g]);
        }
        if (same.size() > 1)
            inferred.addressGroups.push_back(same);
    }
    for (const auto& group : EqualGroups(seenColumns)) {
        std::vector<int> same{group[0]};
        for (size_t g = 1; g < group.size(); ++g) {
            BoardWiring swapped = wiring;
            std::swap(swapped.data[static_cast<size_t>(group[0])],
                      swapped.data[static_cast<size_t>(group[g])]);
            if (Mismatches(seen, burnt, swapped) == inferred.mismatches)
                same.push_back(group[g]);
        }
        if (same.size() > 1)
            inferred.dataGroups.push_back(same);
    }
    return inferred;
}

} // namespace ravelpin
