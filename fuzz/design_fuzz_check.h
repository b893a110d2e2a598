#pragma once

// What any design the readers accept must hold, whatever its text: every
// node names a pin of a part of the design that knows it is on that net (or
// on several),
// each part's pins are sorted and unique, and following the memory's lines
// either is refused or gives a wiring whose every line has its path (or,
// left unknown, why) and whose wiring file reads back as that wiring, or,
// when some lines are unknown, is refused.
#include "cli/design/design_wiring.h"
#include "cli/formats/wiring_file.h"
#include "remap/exception.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <variant>

namespace ravelpin::cli {

inline bool SameWiring(const BoardWiring& a, const BoardWiring& b)
{
    return a.lines == b.lines && std::ranges::equal(a.VaryingRows(), b.VaryingRows()) &&
           a.data == b.data && a.addressInverted == b.addressInverted &&
           a.dataInverted == b.dataInverted;
}

// A wiring file with unknown lines cannot burn a chip: it must be refused.
inline void ExpectRefused(const std::string& text)
{
    try {
        ReadWiringFile(text);
    } catch (const InputRefusal&) {
        return;
    }
    std::abort();
}

inline void CheckDesign(const Netlist& design)
{
    for (const auto& [reference, part] : design.parts)
        for (size_t n = 1; n < part.pins.size(); ++n)
            if (!(part.pins[n - 1].number < part.pins[n].number))
                std::abort();
    for (uint32_t n = 0; n < design.nets.size(); ++n)
        for (const NetNode& node : design.nets[n].nodes) {
            const auto part = design.parts.find(node.part->reference);
            if (part == design.parts.end() || &part->second != node.part ||
                node.pin >= node.part->pins.size())
                std::abort();
            // A pin on more nets than one keeps two, which the tracer names.
            const PartPin& pin = node.part->pins[node.pin];
            if (pin.net != n && (pin.net == kNoNet || pin.otherNet == kNoNet))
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
        const std::string text =
            WiringFileText(found.wiring, {found.paths.address, found.paths.data,
                                          found.unknownAddress, found.unknownData});
        if (found.Partial()) {
            ExpectRefused(text);
        } else if (!SameWiring(std::get<BoardWiring>(ReadWiringFile(text)), found.wiring)) {
            std::abort();
        }
    } catch (const InputRefusal&) {
    }
    // The same for the first two parts taken as a pair on a 16-bit bus.
    if (design.parts.size() < 3)
        return;
    const std::string high = std::next(design.parts.begin(), 2)->first;
    try {
        const DesignWordWiring found =
            WordWiringFromDesign(design, {memory, cpu, std::nullopt, {}, {}}, {memory, high});
        const std::string text =
            WiringFileText(found.wiring, {found.paths.address, found.paths.data,
                                          found.unknownAddress, found.unknownData});
        if (found.Partial()) {
            ExpectRefused(text);
            return;
        }
        const BusWiring read = ReadWiringFile(text);
        const auto* words = std::get_if<WordWiring>(&read);
        if (!words || words->data != found.wiring.data ||
            words->dataInverted != found.wiring.dataInverted ||
            words->Chip(0) != found.wiring.Chip(0) || words->Chip(1) != found.wiring.Chip(1))
            std::abort();
    } catch (const InputRefusal&) {
    }
}

} // namespace ravelpin::cli
