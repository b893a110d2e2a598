#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ravelpin {

// A family of memories from the catalogue (remap/wiring/chips.txt).
struct ChipFamily {
    std::string name; // "27C256"
    int pins = 0;
    // Data width: 8, 16, or 0 for a part whose BYTE pin chooses 8 or 16.
    int width = 8;
    uint64_t capacity = 0; // bytes
};

// Every family of the catalogue, in its order.
const std::vector<ChipFamily>& ChipFamilies();

// The family of a part number as printed on a chip: letters of a maker
// before it, and after it letters of a revision and anything after a dash
// (M27C256B-12F1, TMS27C256-2JL, AT28C256-15PU, SST39SF040-70-4C-PHE,
// D27128A); case is ignored. Nothing when no family fits.
std::optional<ChipFamily> FindChip(std::string_view part);

// The families whose names come nearest a part number, nearest first.
std::vector<std::string> NearestChips(std::string_view part, size_t count);

} // namespace ravelpin
