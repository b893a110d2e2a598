#include "image_permutation.h"

#include "address_pass.h"
#include "run_gather.h"
#include "vector_gather.h"
#include "worker_threads.h"

#include <stdexcept>
#include <vector>

namespace ravelpin {

namespace {

// The least share of an image worth a thread of its own for the byte by byte
// gather, which computes more than it moves: 16 MiB just read from its file
// took 23.9 ms on one thread, 17.9 on two. The vector gather keeps to the
// calling thread: on an image just read it waits on memory, not on its
// instructions, and a second thread did not pay for its own start (16 MiB,
// the output's pages faulted in beforehand: 1.2 ms on one thread, 1.6 on
// two; a conversion from start to exit 0.5 ms shorter at 4, 8 and 16 MiB on
// one thread, on a machine where a thread costs 0.3 ms to start and join).
constexpr size_t kByteShare = size_t{512} << 10;

} // namespace

bool IsPermutation(std::span<const int> rows)
{
    std::vector<bool> seen(rows.size());
    for (int line : rows) {
        if (line < 0 || static_cast<size_t>(line) >= rows.size() || seen[static_cast<size_t>(line)])
            return false;
        seen[static_cast<size_t>(line)] = true;
    }
    return true;
}

void GatherImage(std::span<const uint8_t> image, std::span<const int> rows, const ByteMap& map,
                 std::span<uint8_t> burnt, uint32_t flip)
{
    const size_t count = size_t{1} << rows.size();
    if (burnt.size() != count ||
        static_cast<size_t>(SourcePositions(rows)(static_cast<uint32_t>(count - 1))) >=
            image.size())
        throw std::out_of_range("wiring reads outside the image");
    flip &= static_cast<uint32_t>(count - 1);
    if (flip != 0 && !IsPermutation(rows))
        throw std::invalid_argument("inverters on a wiring that is not a permutation");
    if (VectorGatherRuns(rows, map))
        VectorGather(image, rows, map, burnt, flip);
    else
        RunGather(image, rows, map, burnt, flip, WholeImageThreads(count, kByteShare));
}

void ScatterImage(std::span<const uint8_t> burnt, std::span<const int> rows, const ByteMap& map,
                  std::span<uint8_t> seen, uint32_t flip)
{
    const size_t count = size_t{1} << rows.size();
    if (!IsPermutation(rows))
        throw std::invalid_argument("the wiring is not a permutation");
    if (burnt.size() != count || seen.size() != count)
        throw std::out_of_range("image size differs from the wiring's");
    // seen[b] for b = P(a ^ f) is burnt[a], a = Q(b) ^ f = Q(b ^ P(f)) where
    // Q, the inverse permutation, reads line k on row rows[k]: a gather.
    std::vector<int> inverse(rows.size());
    for (size_t k = 0; k < rows.size(); ++k)
        inverse[static_cast<size_t>(rows[k])] = static_cast<int>(k);
    const auto inverseFlip = static_cast<uint32_t>(
        SourcePositions(rows)(flip & static_cast<uint32_t>(count - 1)));
    GatherImage(burnt, inverse, map, seen, inverseFlip);
}

} // namespace ravelpin
