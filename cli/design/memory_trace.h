#pragma once

#include "design_wiring.h"
#include "netlist.h"
#include "tracer.h"

#include <optional>
#include <string>
#include <vector>

namespace ravelpin::cli {

// One pin followed: where it leads, or why it cannot be followed ("A14
// (/NA14) : pilotée par U6 (74HC04)").
struct Traced {
    std::optional<Reached> reached;
    std::string problem;
};

// A memory's pins followed to the microcontroller, address pin Ak and data
// pin Dp by number.
struct TracedMemory {
    std::string reference;
    int lines = 0;
    std::vector<Traced> address;
    std::vector<Traced> data;
};

// Follows every address and data pin of the memory parts name. Throws
// InputRefusal for a memory without address pins, or without pin names, or
// of a capacity out of range.
TracedMemory TraceMemory(const Netlist& design, const DesignParts& parts);

// For the lines no pin was traced to: they read one of the pins left
// unresolved ("lit l'une de U2 D3, U2 D5, non résolues").
std::string UnreadText(const std::vector<std::string>& dataProblems);

} // namespace ravelpin::cli
