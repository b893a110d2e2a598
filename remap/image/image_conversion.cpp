/*
 * Converts images between what the microcontroller sees and what the chip holds: each output byte
 * is an input byte found through the address wiring and replaced through a 256-entry map. Scramble
 * and Descramble gather the whole image at once where the wiring allows it, and otherwise go
 * through ConvertedPieces. Its constructor turns the wiring into tables and checks their reach
 * once, so Fill can take ranges in any order.
 */
#include "image_conversion.h"

#include "data_pass.h"
#include "remap/wiring/line_weights.h"

#include <stdexcept>
#include <vector>

namespace ravelpin {

namespace {

// Scrambling: burnt = DataPass(seen), after the inverters on the data lines.
ByteMap ScrambleMap(const BoardWiring& wiring)
{
    const auto pass = DataPassTable(DataWeights(wiring.data));
    ByteMap map{};
    for (size_t b = 0; b < map.size(); ++b)
        map[b] = pass[b ^ wiring.dataInverted];
    return map;
}

ByteMap DescrambleMap(const BoardWiring& wiring)
{
    const ByteMap scramble = ScrambleMap(wiring);
    // If scramble[0x01] is 0x80, undo[0x80] becomes 0x01; a permutation of the data lines writes
    // each entry once.
    ByteMap undo{};
    for (size_t b = 0; b < undo.size(); ++b)
        undo[scramble[b]] = static_cast<uint8_t>(b);
    return undo;
}

uint32_t Bit(int n)
{
    return uint32_t{1} << n;
}

uint32_t AddressFlip(const BoardWiring& wiring)
{
    return wiring.addressInverted & (Bit(wiring.lines) - 1);
}

} // namespace

bool WholeImageGather(const BoardWiring& wiring)
{
    // GatherImage takes no held pins and throws for a flip on rows that are not a permutation.
    return wiring.TiedPins() == 0 &&
           (AddressFlip(wiring) == 0 || IsPermutation(wiring.VaryingRows()));
}

ImageBuffer Scramble(std::span<const uint8_t> seen, const BoardWiring& wiring, UnreachableFill fill)
{
    ImageBuffer burnt(size_t{1} << wiring.lines);
    if (WholeImageGather(wiring)) {
        GatherImage(seen, wiring.VaryingRows(), ScrambleMap(wiring), burnt.Bytes(),
                    AddressFlip(wiring));
    } else {
        const ConvertedPieces pieces(seen, wiring, false, fill);
        pieces.Fill(0, burnt.Bytes());
    }
    return burnt;
}

ImageBuffer Descramble(std::span<const uint8_t> burnt, const BoardWiring& wiring)
{
    ImageBuffer seen(burnt.size());
    // Repeated rows without inverters pass the first test, but ScatterImage throws on them.
    if (WholeImageGather(wiring) && IsPermutation(wiring.VaryingRows())) {
        ScatterImage(burnt, wiring.VaryingRows(), DescrambleMap(wiring), seen.Bytes(),
                     AddressFlip(wiring));
    } else {
        const ConvertedPieces pieces(burnt, wiring, true);
        pieces.Fill(0, seen.Bytes());
    }
    return seen;
}

// Keeps a view of input, not a copy: the bytes must outlive this object.
ConvertedPieces::ConvertedPieces(std::span<const uint8_t> input, const BoardWiring& wiring,
                                 bool descramble, UnreachableFill fill)
    : input_(input), fill_(fill)
{
    const auto rows = wiring.VaryingRows();
    const uint32_t tied = wiring.TiedPins();
    const uint32_t inverted = wiring.addressInverted & ((Bit(wiring.lines) - 1) & ~tied);
    // weight[n]: what bit n of an output address adds to its input address.
    std::vector<uint32_t> weight(rows.size());
    if (descramble) {
        // Output bits are microcontroller lines, input bits memory pins.
        for (size_t k = 0; k < rows.size(); ++k)
            if (rows[k] >= 0)
                weight.at(static_cast<size_t>(rows[k])) = Bit(static_cast<int>(k));
        // A row below 0 gave its pin no weight, so the XOR with flipAfter_ is what sets the pins
        // held high.
        flipAfter_ = inverted | wiring.TiedHighPins();
        map_ = DescrambleMap(wiring);
    } else {
        for (size_t k = 0; k < rows.size(); ++k)
            if (rows[k] >= 0)
                weight[k] = static_cast<uint32_t>(AddressLineWeight(rows[k]));
        flipBefore_ = inverted;
        tied_ = tied;
        tiedHigh_ = wiring.TiedHighPins();
        map_ = ScrambleMap(wiring);
    }
    uint64_t largest = 0;
    for (size_t n = 0; n < weight.size(); ++n) {
        largest += weight[n];
        for (uint32_t value = 0; value < 256; ++value)
            if (value & Bit(static_cast<int>(n % 8)))
                sums_[n / 8][value] += weight[n];
    }
    // Scrambling has no flipAfter_, so the sum of all weights is the highest position.
    // Descrambling weights are distinct bits, so the OR bounds each flipped position too.
    if ((largest | flipAfter_) >= input.size())
        throw std::out_of_range("wiring reads outside the image");
}

void ConvertedPieces::Fill(size_t first, std::span<uint8_t> out) const
{
    for (size_t n = 0; n < out.size(); ++n) {
        const auto address = static_cast<uint32_t>(first + n);
        // With tied_ and tiedHigh_ both 0x8000, address 0x1234 gets the fill byte and 0x9234 is
        // converted. Descrambling leaves both 0 and so never fills.
        if (fill_ && (address & tied_) != tiedHigh_)
            out[n] = *fill_;
        else
            out[n] = map_[input_[Position(address ^ flipBefore_) ^ flipAfter_]];
    }
}

} // namespace ravelpin
