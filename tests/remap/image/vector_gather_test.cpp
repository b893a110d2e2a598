#include "random_permutation.h"
#include "remap/image/address_pass.h"
#include "remap/image/run_gather.h"
#include "remap/image/vector_gather.h"
#include "remap/image/vector_kernel.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <random>
#include <set>

namespace ravelpin {
namespace {

using testing::Bytes;

struct Case {
    std::vector<int> rows;
    ByteMap map{};
    uint32_t flip = 0;
    unsigned threads = 1;
};

// What the microcontroller must read: burnt[a] = map[image[P(a ^ flip)]].
Bytes Definition(const Bytes& image, const Case& c)
{
    const SourcePositions P(c.rows);
    Bytes burnt(size_t{1} << c.rows.size());
    for (uint32_t a = 0; a < burnt.size(); ++a)
        burnt[a] = c.map[image[static_cast<size_t>(P(a ^ c.flip))]];
    return burnt;
}

// Data lines crossed at random, those of `inverted` through inverters.
ByteMap DataWiring(std::mt19937& random, uint8_t inverted)
{
    std::array<int, 8> line{0, 1, 2, 3, 4, 5, 6, 7};
    std::shuffle(line.begin(), line.end(), random);
    ByteMap map{};
    for (size_t b = 0; b < map.size(); ++b) {
        uint32_t byte = inverted;
        for (size_t k = 0; k < line.size(); ++k)
            byte ^= static_cast<uint32_t>((b >> k) & 1u) << line[k];
        map[b] = static_cast<uint8_t>(byte);
    }
    return map;
}

// How many lane lines (the low 6) are read on higher lines: the stages a
// vector gather deals its tiles in.
int Stages(const std::vector<int>& rows)
{
    int stages = 0;
    for (size_t k = 0; k < 6; ++k)
        stages += rows[k] >= 6;
    return stages;
}

// Random permutations from 6 to 20 lines, with data wirings, inverters on
// address lines and up to three threads; and lane lines swapped with
// higher ones so that every stage count from 0 to 6 is there, the lane's
// own lines read crossed or in place.
std::vector<Case> Cases()
{
    std::mt19937 random(23);
    std::vector<Case> cases;
    for (int trial = 0; trial < 40; ++trial) {
        Case c;
        const size_t lines = trial >= 34 ? 20 : 6 + static_cast<size_t>(trial % 9);
        c.rows = testing::RandomPermutation(lines, random);
        c.map = DataWiring(random, static_cast<uint8_t>(trial % 2 ? random() : 0));
        c.flip = trial % 3 ? static_cast<uint32_t>(random()) & ((uint32_t{1} << lines) - 1) : 0;
        c.threads = 1 + static_cast<unsigned>(trial % 3);
        cases.push_back(c);
    }
    for (size_t swapped = 0; swapped <= 6; ++swapped) {
        Case c;
        c.rows.resize(14);
        std::iota(c.rows.begin(), c.rows.end(), 0);
        for (size_t k = 0; k < swapped; ++k)
            std::swap(c.rows[k], c.rows[13 - k]);
        std::shuffle(c.rows.begin(), c.rows.begin() + 6, random);
        c.map = DataWiring(random, 0x81);
        c.flip = 0x2A5A;
        c.threads = 2;
        cases.push_back(c);
    }
    return cases;
}

TEST(VectorGather, GivesWhatTheDefinitionGivesAtEveryStageCount)
{
    if (!VectorKernel())
        GTEST_SKIP() << "this processor has no byte permutes across 64-byte vectors";
    const Bytes image = testing::PatternBytes(size_t{1} << 20);
    std::set<int> stages;
    for (const Case& c : Cases()) {
        ASSERT_TRUE(VectorGatherRuns(c.rows, c.map));
        // The output on a 64-byte boundary, where whole vectors may go past
        // the cache, and off one.
        for (const size_t offset : {size_t{0}, size_t{16}}) {
            const size_t size = size_t{1} << c.rows.size();
            Bytes space(size + 128, 0x5A);
            const size_t start = (64 - reinterpret_cast<uintptr_t>(space.data()) % 64) % 64 + offset;
            const std::span<uint8_t> burnt(space.data() + start, size);
            VectorGather(image, c.rows, c.map, burnt, c.flip);
            ASSERT_EQ(Bytes(burnt.begin(), burnt.end()), Definition(image, c))
                << c.rows.size() << " lines, flip " << c.flip << ", offset " << offset;
        }
        stages.insert(Stages(c.rows));
    }
    EXPECT_EQ(stages, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(RunGather, GivesWhatTheDefinitionGivesOnAnyProcessor)
{
    const Bytes image = testing::PatternBytes(size_t{1} << 20);
    for (const Case& c : Cases()) {
        Bytes burnt(size_t{1} << c.rows.size(), 0x5A);
        RunGather(image, c.rows, c.map, burnt, c.flip, c.threads);
        ASSERT_EQ(burnt, Definition(image, c))
            << c.rows.size() << " lines, flip " << c.flip << ", " << c.threads << " threads";
    }
}

TEST(VectorGather, LeavesToTheByteGatherWhatItCannotDo)
{
    std::mt19937 random(5);
    const std::vector<int> rows = testing::RandomPermutation(12, random);
    ByteMap squares{};
    for (size_t b = 0; b < squares.size(); ++b)
        squares[b] = static_cast<uint8_t>(b * b);
    std::vector<int> repeated = rows;
    repeated[7] = repeated[2];
    const ByteMap data = DataWiring(random, 0x10);
    EXPECT_FALSE(VectorGatherRuns(rows, squares)) << "a map no data wiring gives";
    EXPECT_FALSE(VectorGatherRuns(repeated, data)) << "a line on two pins";
    EXPECT_FALSE(VectorGatherRuns(testing::RandomPermutation(5, random), data)) << "5 lines";
    EXPECT_EQ(VectorGatherRuns(rows, data), VectorKernel() != nullptr);
}

} // namespace
} // namespace ravelpin
