/*
 * Cuts images into the part where some address bits are fixed, and carries a wiring solved on such
 * a part back to the full set of pins and lines. Part supplies the smaller images, OnesDistance
 * judges cheaply how well two of them could match, and WholeWiring translates the part's numbering
 * afterwards.
 */
#include "image_parts.h"

#include "least_cost_assignment.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace ravelpin {

std::vector<uint8_t> Part(std::span<const uint8_t> image, uint32_t mask, uint32_t levels)
{
    std::vector<uint8_t> part;
    // Each bit in the mask halves the part. A bit of levels outside the mask matches no address
    // and gives an empty part.
    part.reserve(image.size() >> std::popcount(mask));
    for (size_t a = 0; a < image.size(); ++a)
        if ((a & mask) == levels)
            part.push_back(image[a]);
    return part;
}

Ones OnesOf(std::span<const uint8_t> image)
{
    Ones ones{};
    for (uint8_t byte : image)
        for (size_t j = 0; j < 8; ++j)
            ones[j] += (byte >> j) & 1;
    return ones;
}

int64_t OnesDistance(const Ones& seen, const Ones& burnt, int64_t size, uint8_t stillData)
{
    std::vector<std::vector<int64_t>> cost(8, std::vector<int64_t>(8));
    // A pin in stillData keeps cost 0 for each line, so it takes one without adding distance.
    // Otherwise, with size 8, seen 3 and burnt 5, straight costs 2 and inverted 0.
    for (size_t j = 0; j < 8; ++j)
        for (size_t pin = 0; pin < 8; ++pin)
            if (!(stillData & (1u << pin)))
                cost[j][pin] = std::min(std::llabs(burnt[pin] - seen[j]),
                                        std::llabs(burnt[pin] - (size - seen[j])));
    const std::vector<int> pins = Assignment(cost);
    int64_t total = 0;
    for (size_t j = 0; j < 8; ++j)
        total += cost[j][static_cast<size_t>(pins[j])];
    return total;
}

BoardWiring WholeWiring(const BoardWiring& part, int lines, uint32_t pinsOut, uint32_t linesOut)
{
    std::vector<int> pinsKept;
    std::vector<int> linesKept;
    for (int bit = 0; bit < lines; ++bit) {
        if (!(pinsOut & (uint32_t{1} << bit)))
            pinsKept.push_back(bit);
        if (!(linesOut & (uint32_t{1} << bit)))
            linesKept.push_back(bit);
    }
    BoardWiring wiring = IdentityWiring(lines);
    wiring.data = part.data;
    wiring.dataInverted = part.dataInverted;
    for (size_t q = 0; q < pinsKept.size(); ++q) {
        const auto pin = static_cast<size_t>(pinsKept[q]);
        wiring.address[pin] = linesKept[static_cast<size_t>(part.address[q])];
        wiring.SetAddressInverted(pin, part.AddressInverted(q));
    }
    return wiring;
}

} // namespace ravelpin
