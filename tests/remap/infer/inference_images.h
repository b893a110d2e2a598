#pragma once

#include "random_permutation.h"
#include "remap/image/image_conversion.h"
#include "remap/wiring/board_wiring.h"
#include "scratch_folder.h"

#include <algorithm>
#include <random>
#include <string>

// Images and wirings that the inference tests burn and read back.
namespace ravelpin::testing {

inline BoardWiring RandomWiring(size_t lines, std::mt19937& random)
{
    BoardWiring wiring = IdentityWiring(static_cast<int>(lines));
    wiring.address = RandomPermutation(lines, random);
    std::shuffle(wiring.data.begin(), wiring.data.end(), random);
    wiring.addressInverted = static_cast<uint32_t>(random()) & ((1u << lines) - 1);
    wiring.dataInverted = static_cast<uint8_t>(random());
    return wiring;
}

inline Bytes Burn(const Bytes& seen, const BoardWiring& wiring)
{
    const ImageBuffer burnt = Scramble(seen, wiring);
    return {burnt.Bytes().begin(), burnt.Bytes().end()};
}

inline Bytes RandomImage(size_t size, std::mt19937& random)
{
    Bytes image(size);
    for (uint8_t& byte : image)
        byte = static_cast<uint8_t>(random());
    return image;
}

// Code, text and tables in the first part of the chip, erased bytes after.
inline Bytes FirmwareImage(size_t size, std::mt19937& random)
{
    Bytes image(size, 0xFF);
    const size_t used = size / (2 + random() % 12);
    static const uint8_t kOpcodes[] = {0x00, 0x20, 0x4C, 0xA9, 0x85, 0xD0, 0xE8, 0x60,
                                       0x8D, 0xAD, 0xC9, 0xF0, 0x18, 0x69, 0x02, 0x03};
    std::geometric_distribution<int> common(0.3);
    const std::string text = "ERREUR DE SOMME\0Ravelpin 1.0\0PRET\0";
    size_t a = 0;
    while (a < used) {
        switch (random() % 4) {
        case 0: // a table of 16-bit addresses, low byte first
            for (auto entry = static_cast<unsigned>(0x8000 + (random() % 256) * 16);
                 a + 1 < used && entry % 64; entry += 3, a += 2) {
                image[a] = static_cast<uint8_t>(entry);
                image[a + 1] = static_cast<uint8_t>(entry >> 8);
            }
            break;
        case 1:
            for (size_t c = 0; c < text.size() && a < used; ++c)
                image[a++] = static_cast<uint8_t>(text[c]);
            break;
        default:
            for (int n = 0; n < 64 && a < used; ++n)
                image[a++] = random() % 4 ? kOpcodes[std::min(common(random), 15)]
                                          : static_cast<uint8_t>(random());
        }
    }
    return image;
}

// The wiring with the lines of pins k and k2 exchanged, the pins keeping
// their inverters; mirrored, both inverters flipped too.
inline BoardWiring Exchanged(BoardWiring wiring, size_t k, size_t k2, bool mirrored)
{
    std::swap(wiring.address[k], wiring.address[k2]);
    if (mirrored)
        wiring.addressInverted ^= (1u << k) | (1u << k2);
    return wiring;
}

// The chip read with some address pins stuck at a level.
inline Bytes ReadStuck(const Bytes& chip, uint32_t pins, uint32_t levels)
{
    Bytes read(chip.size());
    for (size_t a = 0; a < chip.size(); ++a)
        read[a] = chip[(a & ~size_t{pins}) | levels];
    return read;
}

// The address pins along which a read-back does not vary.
inline uint32_t StillPins(const Bytes& burnt, size_t lines)
{
    uint32_t still = 0;
    for (size_t k = 0; k < lines; ++k)
        if (ReadStuck(burnt, 1u << k, 0) == burnt)
            still |= 1u << k;
    return still;
}

// Whether a chip read with the still pins held at some levels is the
// read-back.
inline bool BurnsReadBack(const Bytes& chip, const Bytes& burnt, uint32_t still)
{
    for (uint32_t levels = still;; levels = (levels - 1) & still) {
        if (ReadStuck(chip, still, levels) == burnt)
            return true;
        if (levels == 0)
            return false;
    }
}

} // namespace ravelpin::testing
