#pragma once

#include "line_wiring.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ravelpin {

// An address entry for a memory pin held at a level rather than driven by a
// line: "GND" or "VCC".
inline constexpr int kTiedLow = -1;
inline constexpr int kTiedHigh = -2;

// A board's wiring for chips of 2^lines bytes, 8 to 24 address lines, read
// as the window reads it: address entry k is the microcontroller address line
// wired to memory pin Ak (or kTiedLow, kTiedHigh), data entry j the memory
// data pin wired to microcontroller line Dj. A line may pass an inverter on
// its way: bit k of addressInverted for pin Ak, bit j of dataInverted for
// line Dj. The window's wirings have neither inverters nor tied pins.
//
// A pin of bankPins receives a bit of a page register, not a line: the
// microcontroller sees a window of the chip, 2^WindowLines() bytes, and the
// image holds the banks one after another. Its entry is the line that bank
// bit b stands for in the image, WindowLines() + b.
struct BoardWiring {
    int lines = 0;
    std::vector<int> address; // at least `lines` entries; those above are not wired
    std::array<int, 8> data{0, 1, 2, 3, 4, 5, 6, 7};
    uint32_t addressInverted = 0;
    uint8_t dataInverted = 0;
    uint32_t bankPins = 0;

    std::span<const int> VaryingRows() const
    {
        return {address.data(), static_cast<size_t>(lines)};
    }

    // Whether the line of memory pin Ak, or microcontroller line Dj, passes
    // an inverter, and setting it.
    bool AddressInverted(size_t k) const { return ((addressInverted >> k) & 1u) != 0; }
    bool DataInverted(size_t j) const { return ((dataInverted >> j) & 1u) != 0; }
    void SetAddressInverted(size_t k, bool inverted);
    void SetDataInverted(size_t j, bool inverted);

    // The varying pins held at a level: a bit each.
    uint32_t TiedPins() const;
    uint32_t TiedHighPins() const;

    // One past the highest line a varying pin receives from the
    // microcontroller itself: the window onto a bank-switched chip.
    int WindowLines() const;
};

// A pin fed by bit `bit` of a page register, maybe through an inverter.
struct BankBit {
    size_t pin = 0;
    int bit = 0;
    bool inverted = false;
};

// Gives the pins their bank bits, once every other pin has its line: bank
// bit b becomes line WindowLines() + b.
void PlaceBankBits(BoardWiring& wiring, std::span<const BankBit> banks);

// Every pin on the line of its own number.
BoardWiring IdentityWiring(int lines);

// The window's wiring: its capacity's varying pins, all sixteen rows kept.
BoardWiring FromLineWiring(const LineWiring& wiring);

// The bits set in a mask, lowest first: pins or lines by number.
std::vector<int> SetBits(uint32_t mask);

// Pins or lines named in a list: "A3, A12".
std::string PinList(char prefix, std::span<const int> numbers);

} // namespace ravelpin
