/*
 * Builds board wirings and answers questions about them as masks, one bit per memory pin. A wiring
 * starts from IdentityWiring or FromLineWiring; bank bits go in last, because their line numbers
 * follow from the lines of all the other pins.
 */
#include "board_wiring.h"

#include "capacity_table.h"

#include <algorithm>
#include <numeric>

namespace ravelpin {

void BoardWiring::SetAddressInverted(size_t k, bool inverted)
{
    const uint32_t bit = uint32_t{1} << k;
    addressInverted = inverted ? addressInverted | bit : addressInverted & ~bit;
}

void BoardWiring::SetDataInverted(size_t j, bool inverted)
{
    const auto bit = static_cast<uint8_t>(1u << j);
    dataInverted = static_cast<uint8_t>(inverted ? dataInverted | bit : dataInverted & ~bit);
}

uint32_t BoardWiring::TiedPins() const
{
    // Both tied levels are negative, so one comparison finds them; line numbers start at 0.
    uint32_t pins = 0;
    for (int k = 0; k < lines; ++k)
        if (address[static_cast<size_t>(k)] < 0)
            pins |= uint32_t{1} << k;
    return pins;
}

uint32_t BoardWiring::TiedHighPins() const
{
    uint32_t pins = 0;
    for (int k = 0; k < lines; ++k)
        if (address[static_cast<size_t>(k)] == kTiedHigh)
            pins |= uint32_t{1} << k;
    return pins;
}

int BoardWiring::WindowLines() const
{
    int window = 0;
    // Bank pins are left out, so the result is the same before and after PlaceBankBits. Tied pins
    // give 0 or less and cannot raise it.
    for (int k = 0; k < lines; ++k)
        if (!((bankPins >> k) & 1u))
            window = std::max(window, address[static_cast<size_t>(k)] + 1);
    return window;
}

void PlaceBankBits(BoardWiring& wiring, std::span<const BankBit> banks)
{
    // The window is that of the other pins.
    for (const BankBit& bank : banks)
        wiring.bankPins |= uint32_t{1} << bank.pin;
    const int window = wiring.WindowLines();
    for (const BankBit& bank : banks) {
        wiring.address.at(bank.pin) = window + bank.bit;
        wiring.SetAddressInverted(bank.pin, bank.inverted);
    }
}

BoardWiring IdentityWiring(int lines)
{
    BoardWiring wiring;
    wiring.lines = lines;
    wiring.address.resize(static_cast<size_t>(lines));
    std::iota(wiring.address.begin(), wiring.address.end(), 0);
    return wiring;
}

BoardWiring FromLineWiring(const LineWiring& wiring)
{
    BoardWiring board;
    board.lines = VaryingAddressPins(wiring.CapacityChoice);
    // All sixteen rows are copied even when fewer vary; lines tells how many of them count.
    board.address.assign(wiring.AddressLine.begin(), wiring.AddressLine.end());
    std::copy(wiring.DataPin.begin(), wiring.DataPin.end(), board.data.begin());
    return board;
}

std::vector<int> SetBits(uint32_t mask)
{
    std::vector<int> bits;
    for (int bit = 0; bit < 32; ++bit)
        if (mask & (uint32_t{1} << bit))
            bits.push_back(bit);
    return bits;
}

std::string PinList(char prefix, std::span<const int> numbers)
{
    std::string names;
    for (int number : numbers) {
        if (!names.empty())
            names += ", ";
        names += prefix;
        names += std::to_string(number);
    }
    return names;
}

} // namespace ravelpin
