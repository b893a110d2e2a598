#pragma once

#include "design_wiring.h"
#include "netlist.h"
#include "pin_roles.h"

#include "remap/exception.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ravelpin::cli {

// Where a memory pin's net leads: a microcontroller line, or a level, with
// the path followed ("U2.10 A0 → U5.19 Q0 → U5.2 D0 → U1.39 AD0").
struct Reached {
    int line = 0; // or kTiedLow, kTiedHigh
    bool inverted = false;
    std::string path;
    // The line is a data line, reached through a latch or register: the
    // pin receives bit `line` of a page register.
    bool bank = false;
};

// Follows a memory's nets to the microcontroller through the parts that pass
// a line on, and says why when it cannot.
class Tracer {
public:
    Tracer(const Netlist& design, const DesignParts& parts);

    InputRefusal Refusal(const std::string& what) const;

    const Part& Memory() const { return memory_; }

    // The net a pin is on. A pin on two nets, as a damaged or hand-edited
    // design may have, cannot be followed: it is refused, naming both.
    std::optional<uint32_t> NetOf(const Part& part, const PartPin& pin) const;

    // The memory pin and the net it is on, as refusals name them: "A14
    // (/BANK)".
    std::string Named(const PartPin& pin) const;

    // The microcontroller line a pin of it carries on one side, if any.
    std::optional<int> CpuLine(const PartPin& pin, bool address) const;

    // A pin as a path names it: "U5.19 Q0".
    std::string Where(const Part& part, const PartPin& pin) const;

    // Follows the memory pin's net to the microcontroller. Throws
    // InputRefusal saying, without the file, why it cannot.
    Reached Follow(const PartPin& start, bool address) const;

private:
    const Part& PartNamed(const std::string& reference, const char* option) const;

    template <class State>
    void Visit(const NetNode& node, const State& state, bool address, std::vector<Reached>& found,
               std::vector<State>& next, std::set<uint32_t>& seen, std::set<std::string>& drivers,
               std::set<std::string>& jumpers, std::set<std::string>& connectors,
               std::vector<Reached>& pulled) const;

    // A part's pins read as pass-through pins once, grouped by channel, so
    // that a part of thousands of pins is not read again at each of them.
    struct PassIndex {
        std::vector<std::optional<PassPin>> pins;
        std::map<std::string, std::vector<size_t>> byChannel;
        bool latch = false;
    };

    const PassIndex& PassPinsOf(const Part& part) const;

    // A gate's input beside the two pins a line passes through, or nullptr.
    const PartPin* OtherInput(const Part& part, const PartPin& pin, const PartPin& partner) const;

    // The pin that passes on what this one receives, or nullptr.
    const PartPin* Partner(const Part& part, const PartPin& pin) const;

    const Netlist& design_;
    const DesignParts& parts_;
    const Part& memory_;
    const Part& cpu_;
    mutable std::map<const Part*, PassIndex> passIndex_;
};

} // namespace ravelpin::cli
