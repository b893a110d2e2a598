#pragma once

// What any design the readers accept must hold, whatever its text: every
// node names a known part and one of its pins, and following the memory's
// lines either gives a wiring whose every line has its path or is refused.
#include "cli/design_wiring.h"
#include "remap/exception.h"

#include <cstdlib>

namespace ravelpin::cli {

inline void CheckDesign(const Netlist& design)
{
    for (const Net& net : design.nets)
        for (const NetNode& node : net.nodes) {
            const auto part = design.parts.find(node.reference);
            if (part == design.parts.end())
                std::abort();
            bool known = false;
            for (const PartPin& pin : part->second.pins)
                known = known || pin.number == node.pin;
            if (!known)
                std::abort();
        }
    if (design.parts.size() < 2)
        return;
    const std::string memory = design.parts.begin()->first;
    const std::string cpu = std::next(design.parts.begin())->first;
    try {
        const DesignWiring found = WiringFromDesign(design, {memory, cpu, std::nullopt, {}, {}});
        for (int k = 0; k < found.wiring.lines; ++k)
            if (found.paths.address[static_cast<size_t>(k)].empty())
                std::abort();
        for (const std::string& path : found.paths.data)
            if (path.empty())
                std::abort();
    } catch (const InputRefusal&) {
    }
}

} // namespace ravelpin::cli
