/*
 * Turns a board wiring into address rows and a byte map, and applies both in one pass. Scramble
 * gathers, looking up a source for each burnt byte, while Descramble scatters each burnt byte to
 * its place. ConvertedPieces always looks up sources, so for descrambling it inverts the address
 * rows as well as the byte map.
 */
#include "image_conversion.h"

#include "data_pass.h"

#include <vector>

namespace ravelpin {

namespace {

ByteMap ScrambleMap(const BoardWiring& wiring)
{
    return DataPassTable(DataWeights(wiring.data));
}

ByteMap DescrambleMap(const BoardWiring& wiring)
{
    const ByteMap data = ScrambleMap(wiring);
    ByteMap undo{};
    // Needs a one-to-one map: two bytes mapped alike would share a slot and the later would win.
    for (size_t b = 0; b < undo.size(); ++b)
        undo[data[b]] = static_cast<uint8_t>(b);
    return undo;
}

// The rows that undo a permutation: line rows[k] goes back to pin k.
std::vector<int> InverseRows(std::span<const int> rows)
{
    std::vector<int> inverse(rows.size());
    // Rows {2, 0, 1} give {1, 2, 0}; at() throws on a line outside the rows.
    for (size_t k = 0; k < rows.size(); ++k)
        inverse.at(static_cast<size_t>(rows[k])) = static_cast<int>(k);
    return inverse;
}

} // namespace

ImageBuffer Scramble(std::span<const uint8_t> seen, const BoardWiring& wiring)
{
    ImageBuffer burnt(size_t{1} << wiring.lines);
    GatherImage(seen, wiring.VaryingRows(), ScrambleMap(wiring), burnt.Bytes());
    return burnt;
}

ImageBuffer Descramble(std::span<const uint8_t> burnt, const BoardWiring& wiring)
{
    ImageBuffer seen(burnt.size());
    ScatterImage(burnt, wiring.VaryingRows(), DescrambleMap(wiring), seen.Bytes());
    return seen;
}

// Keeps only a view of input, which must outlive this object.
ConvertedPieces::ConvertedPieces(std::span<const uint8_t> input, const BoardWiring& wiring,
                                 bool descramble)
    : input_(input),
      positions_(descramble
                     ? InverseRows(wiring.VaryingRows())
                     : std::vector<int>(wiring.VaryingRows().begin(), wiring.VaryingRows().end())),
      map_(descramble ? DescrambleMap(wiring) : ScrambleMap(wiring))
{
}

void ConvertedPieces::Fill(size_t first, std::span<uint8_t> out) const
{
    for (size_t n = 0; n < out.size(); ++n)
        out[n] = map_[input_[static_cast<size_t>(positions_(static_cast<uint32_t>(first + n)))]];
}

} // namespace ravelpin
