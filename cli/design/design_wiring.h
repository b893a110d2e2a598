#pragma once

#include "netlist.h"

#include "remap/wiring/board_wiring.h"
#include "remap/wiring/word_wiring.h"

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

// What a design leaves unresolved: lines it could not follow, each with
// why, naming the memory pin, its net and the parts that drive it.
struct DesignFindings {
    std::vector<std::string> unresolved; // "U2 A14 (/NA14) : pilotée par U6 (74HC04)"
    std::string file;
    std::string memory;

    bool Partial() const { return !unresolved.empty(); }
    // "board.net: des broches de U2 ne se résolvent pas :\n  U2 A14 ..."
    std::string UnresolvedText() const;
};

// The wiring a design shows, with the path each line follows; lines it could
// not resolve are left unknown.
struct DesignWiring : DesignFindings {
    BoardWiring wiring;
    DesignPaths paths;
    uint32_t unknownAddress = 0; // memory address pins Ak
    uint8_t unknownData = 0;     // microcontroller data lines Dj no pin was traced to
};

// Whether the memory has sixteen data pins (D0-D15, or D1-D16).
bool WordWideMemory(const Netlist& design, const DesignParts& parts);

// The same for a 16-bit bus: one word-wide memory, or a pair, each memory's
// address pins with their own paths (the pair's low memory first, even when
// wired alike).
struct DesignWordWiring : DesignFindings {
    WordWiring wiring;
    struct {
        std::array<std::vector<std::string>, 2> address;
        std::array<std::string, 16> data;
    } paths;
    std::array<uint32_t, 2> unknownAddress{};
    uint16_t unknownData = 0;
};

// Follows each memory address and data net to the microcontroller, through
// up to three latches, buffers, inverters or series resistors. A memory pin
// on a power net is tied. A pin it cannot resolve (driven by logic, set by a
// jumper, or not connected) is left unknown. Throws InputRefusal naming the
// file and the part: a missing part, a memory without address pins.
DesignWiring WiringFromDesign(const Netlist& design, const DesignParts& parts);

// Whether the memory has sixteen data pins (D0-D15, or D1-D16).
bool WordWideMemory(const Netlist& design, const DesignParts& parts);

// The same for a 16-bit bus: one word-wide memory, or two 8-bit memories,
// which of them is on D0-D7 told by the lines their data pins reach. Throws
// InputRefusal also for a pair that is no pair.
DesignWordWiring WordWiringFromDesign(const Netlist& design, const DesignParts& parts,
                                      const std::vector<std::string>& memories);

// "P2.0-P2.7,P0.0-P0.7": the pins of a list, ranges spelled out. Throws
// InputRefusal for a range it cannot read.
std::vector<std::string> PinNameList(std::string_view text);

} // namespace ravelpin::cli
