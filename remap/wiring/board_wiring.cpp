#include "board_wiring.h"

#include "capacity_table.h"

#include <numeric>

namespace ravelpin {

namespace {

// Clauses for one side: entries above the range, and values given twice.
// Pins held at a level take no line.
void SideProblems(std::span<const int> entries, char prefix, const char* entryKind,
                  const char* valueKind, std::vector<std::string>& problems)
{
    const auto size = static_cast<int>(entries.size());
    for (int k = 0; k < size; ++k)
        if (entries[static_cast<size_t>(k)] >= size)
            problems.push_back(std::string("la ") + entryKind + " " + prefix + std::to_string(k) +
                               " est reliée à la " + valueKind + " " + prefix +
                               std::to_string(entries[static_cast<size_t>(k)]) +
                               ", au-delà de la capacité");
    for (int value = 0; value < size; ++value) {
        std::vector<int> users;
        for (int k = 0; k < size; ++k)
            if (entries[static_cast<size_t>(k)] == value)
                users.push_back(k);
        if (users.size() > 1)
            problems.push_back(std::string("la ") + valueKind + " " + prefix +
                               std::to_string(value) + " est reliée aux " + entryKind + "s " +
                               PinList(prefix, users));
    }
}

} // namespace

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

bool BoardWiring::Plain() const
{
    const uint32_t varying = (uint32_t{1} << lines) - 1;
    return (addressInverted & varying) == 0 && dataInverted == 0 && TiedPins() == 0;
}

uint32_t BoardWiring::TiedPins() const
{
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
    board.address.assign(wiring.AddressLine.begin(), wiring.AddressLine.end());
    std::copy(wiring.DataPin.begin(), wiring.DataPin.end(), board.data.begin());
    return board;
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

std::string PermutationProblems(const BoardWiring& wiring)
{
    std::vector<std::string> problems;
    SideProblems(wiring.VaryingRows(), 'A', "broche", "ligne", problems);
    SideProblems(wiring.data, 'D', "ligne", "broche", problems);
    std::string text;
    for (const auto& problem : problems)
        text += (text.empty() ? "" : " ; ") + problem;
    return text;
}

} // namespace ravelpin
