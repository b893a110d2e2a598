/*
 * Converts a whole image between what the microcontroller sees and what the chip holds, in an
 * address pass and a data pass; Descramble undoes them in the opposite order.
 */
#include "image_conversion.h"

#include "remap/data_pass.h"
#include "remap/image_permutation.h"

namespace ravelpin::cli {

std::vector<uint8_t> Scramble(std::span<const uint8_t> seen, const BoardWiring& wiring)
{
    std::vector<uint8_t> burnt(size_t{1} << wiring.lines);
    GatherImage(seen, wiring.VaryingRows(), burnt);
    const auto data = DataPassTable(DataWeights(wiring.data));
    for (auto& byte : burnt)
        byte = data[byte];
    return burnt;
}

std::vector<uint8_t> Descramble(std::span<const uint8_t> burnt, const BoardWiring& wiring)
{
    const auto data = DataPassTable(DataWeights(wiring.data));
    // Inverting the table needs 256 distinct values: with a repeated one, the last b would win and
    // some other slot would stay 0.
    std::array<uint8_t, 256> undo{};
    for (size_t b = 0; b < undo.size(); ++b)
        undo[data[b]] = static_cast<uint8_t>(b);
    std::vector<uint8_t> read(burnt.size());
    for (size_t n = 0; n < burnt.size(); ++n)
        read[n] = undo[burnt[n]];
    std::vector<uint8_t> seen(burnt.size());
    ScatterImage(read, wiring.VaryingRows(), seen);
    return seen;
}

} // namespace ravelpin::cli
