#include "image_conversion.h"

#include "data_pass.h"
#include "image_permutation.h"

namespace ravelpin {

ImageBuffer Scramble(std::span<const uint8_t> seen, const BoardWiring& wiring)
{
    ImageBuffer burnt(size_t{1} << wiring.lines);
    GatherImage(seen, wiring.VaryingRows(), DataPassTable(DataWeights(wiring.data)), burnt.Bytes());
    return burnt;
}

ImageBuffer Descramble(std::span<const uint8_t> burnt, const BoardWiring& wiring)
{
    const auto data = DataPassTable(DataWeights(wiring.data));
    ByteMap undo{};
    for (size_t b = 0; b < undo.size(); ++b)
        undo[data[b]] = static_cast<uint8_t>(b);
    ImageBuffer seen(burnt.size());
    ScatterImage(burnt, wiring.VaryingRows(), undo, seen.Bytes());
    return seen;
}

} // namespace ravelpin
