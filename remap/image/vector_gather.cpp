#include "vector_gather.h"

#include "vector_kernel.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace ravelpin {

namespace {

constexpr uint32_t kLaneLines = 6;
constexpr uint32_t kLaneSize = uint32_t{1} << kLaneLines;

// The map as matrix · b ^ constant over GF(2), if it is affine.
std::optional<std::pair<uint64_t, uint8_t>> AffineForm(const ByteMap& map)
{
    const uint8_t constant = map[0];
    std::array<uint8_t, 8> column{};
    for (size_t j = 0; j < column.size(); ++j)
        column[j] = map[size_t{1} << j] ^ constant;
    for (size_t b = 0; b < map.size(); ++b) {
        uint8_t value = constant;
        for (size_t j = 0; j < column.size(); ++j)
            if (b & (size_t{1} << j))
                value ^= column[j];
        if (map[b] != value)
            return std::nullopt;
    }
    uint64_t matrix = 0;
    for (size_t i = 0; i < 8; ++i)
        for (size_t j = 0; j < column.size(); ++j)
            if (column[j] & (1u << i))
                matrix |= uint64_t{1} << (8 * (7 - i) + j);
    return std::make_pair(matrix, constant);
}

// Bit i of value moved to line lines[i].
uint32_t Spread(uint32_t value, const std::vector<uint32_t>& lines)
{
    uint32_t spread = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (value & (uint32_t{1} << i))
            spread |= uint32_t{1} << lines[i];
    return spread;
}

TilePlan Plan(std::span<const int> rows, uint64_t matrix, uint8_t constant, uint32_t flip)
{
    TilePlan plan(rows);
    const SourcePositions& P = plan.positions;
    // The source lines above the lane that lane lines read, and the output
    // lines above the lane that read lane lines: as many of each.
    std::vector<uint32_t> sourceLines;
    std::vector<uint32_t> vectorLines;
    for (size_t k = 0; k < rows.size(); ++k) {
        const auto line = static_cast<uint32_t>(rows[k]);
        if (k < kLaneLines && line >= kLaneLines)
            sourceLines.push_back(line);
        if (k >= kLaneLines && line < kLaneLines)
            vectorLines.push_back(static_cast<uint32_t>(k));
    }
    const uint32_t sourceMask = Spread(~0u, sourceLines);
    const auto F = static_cast<uint32_t>(P(flip));
    plan.flip = F & ~(kLaneSize - 1) & ~sourceMask;
    const uint32_t vectorMask = Spread(~0u, vectorLines);
    for (uint32_t k = kLaneLines; k < rows.size(); ++k)
        if (!(vectorMask & (uint32_t{1} << k)))
            plan.tileLines.push_back(k);
    std::stable_sort(plan.tileLines.begin(), plan.tileLines.end(), [&](uint32_t a, uint32_t b) {
        return std::min(a, static_cast<uint32_t>(rows[a])) <
               std::min(b, static_cast<uint32_t>(rows[b]));
    });
    std::vector<uint32_t> tileByte;
    for (size_t k = 0; k < plan.tileLines.size(); k += 8) {
        tileByte.assign(plan.tileLines.begin() + static_cast<ptrdiff_t>(k),
                        plan.tileLines.begin() +
                            static_cast<ptrdiff_t>(std::min(k + 8, plan.tileLines.size())));
        for (uint32_t value = 0; value < 256; ++value)
            plan.tileOutput[k / 8][value] = Spread(value, tileByte);
    }
    plan.stages = static_cast<int>(vectorLines.size());
    for (uint32_t c = 0; c < (uint32_t{1} << plan.stages); ++c) {
        plan.sourceVector.push_back(Spread(c, sourceLines) ^ (F & sourceMask));
        plan.outputVector.push_back(Spread(c, vectorLines));
    }
    // Stage j takes the lane line lambda that output vector line j reads
    // off its lane, as every byte of a vector now shares it, and gives it to
    // the source vector bit j instead: the vector of a pair whose bit j is t
    // takes lane y from the pair's first vector or second by bit lambda of
    // y, at y with that bit set to t (flipped when the line passes an
    // inverter).
    const uint32_t laneFlip = F & (kLaneSize - 1);
    std::vector<uint8_t> index;
    for (size_t j = 0; j < vectorLines.size(); ++j) {
        const uint32_t lambda = uint32_t{1} << rows[vectorLines[j]];
        for (uint32_t t = 0; t < 2; ++t)
            for (uint32_t y = 0; y < kLaneSize; ++y)
                index.push_back(static_cast<uint8_t>((y & lambda ? kLaneSize : 0) | (y & ~lambda) |
                                                     ((t ? lambda : 0) ^ (laneFlip & lambda))));
    }
    // Then vector c lane y holds source vector bit j on lane line lambda_j
    // and the source lane elsewhere: output lane x is at y(x).
    std::vector<uint8_t> lanes(kLaneSize);
    for (uint32_t x = 0; x < kLaneSize; ++x) {
        uint32_t y = 0;
        size_t next = 0;
        for (uint32_t k = 0; k < kLaneLines; ++k) {
            const uint32_t bit = (x >> k) & 1u;
            if (static_cast<uint32_t>(rows[k]) < kLaneLines)
                y |= (bit ^ ((laneFlip >> rows[k]) & 1u)) << rows[k];
            else
                y |= bit << rows[vectorLines[next++]];
        }
        lanes[x] = static_cast<uint8_t>(y);
    }
    if (index.empty()) {
        plan.index = lanes;
    } else {
        plan.index = index;
        const size_t last = index.size() - 2 * kLaneSize;
        for (size_t i = 0; i < 2 * kLaneSize; ++i)
            plan.index[last + i] = index[last + (i & ~size_t{kLaneSize - 1}) + lanes[i % kLaneSize]];
    }
    plan.matrix = matrix;
    plan.constant = constant;
    return plan;
}

} // namespace

bool VectorGatherRuns(std::span<const int> rows, const ByteMap& map)
{
    return VectorKernel() && rows.size() >= kLaneLines && IsPermutation(rows) &&
           AffineForm(map).has_value();
}

void VectorGather(std::span<const uint8_t> image, std::span<const int> rows, const ByteMap& map,
                  std::span<uint8_t> burnt, uint32_t flip)
{
    const std::pair<uint64_t, uint8_t> form = AffineForm(map).value();
    const TilePlan plan = Plan(rows, form.first, form.second, flip);
    VectorKernel()(plan, image.data(), burnt.data(), 0,
                   static_cast<uint32_t>(uint64_t{1} << plan.tileLines.size()));
}

} // namespace ravelpin
