#pragma once

#include "netlist.h"

#include "remap/wiring/board_wiring.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ravelpin::cli {

// Which parts of a design are the memory and the microcontroller, and which
// microcontroller pins are its address and data lines when they are port
// bits ("P2.0"): entry i of a list is line i. Without a list, pins named
// A<n> and AD<n> are address line n, D<n> and AD<n> data line n.
struct DesignParts {
    std::string memory;
    std::string cpu;
    std::optional<int> lines; // the capacity, when the memory's pins do not give it
    std::vector<std::string> cpuAddress;
    std::vector<std::string> cpuData;
};

// The path each line follows on the board, per memory address pin Ak and
// per microcontroller data line Dj: "U2.10 A0 → U5.19 Q0 → U5.2 D0 → U1.39
// AD0".
struct DesignPaths {
    std::vector<std::string> address;
    std::array<std::string, 8> data;
};

// The wiring a design shows, with the path each line follows.
struct DesignWiring {
    BoardWiring wiring;
    DesignPaths paths;
};

// Follows each memory address and data net to the microcontroller, through
// up to three latches, buffers, inverters or series resistors. A memory pin
// on a power net is tied. Throws InputRefusal naming the file, the part and
// the net: a missing part, a memory without address pins, two microcontroller
// lines on one net, and every pin it cannot resolve (driven by another part,
// a bank line, or not connected).
DesignWiring WiringFromDesign(const Netlist& design, const DesignParts& parts);

// "P2.0-P2.7,P0.0-P0.7": the pins of a list, ranges spelled out. Throws
// InputRefusal for a range it cannot read.
std::vector<std::string> PinNameList(std::string_view text);

} // namespace ravelpin::cli
