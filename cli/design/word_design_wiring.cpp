/*
 * Traces one 16-bit memory, or a pair of 8-bit ones, to a 16-bit bus and builds a word wiring from
 * what the pins reach. The memories are traced one by one, checked for a usable shape and put in
 * low, high order, since later steps take the bus half from a memory's index. Address pins are
 * then recorded per chip, and data pins in one table shared by the chips. A wrong shape is thrown
 * as a refusal, while a pin that cannot be followed goes into the unresolved list and a mask of
 * unknown bits, so the rest of the wiring is still returned.
 */
#include "design_wiring.h"

#include "memory_trace.h"

#include "remap/exception.h"

#include <algorithm>
#include <array>

namespace ravelpin::cli {

// Expects one or two names in memories.
DesignWordWiring WordWiringFromDesign(const Netlist& design, const DesignParts& parts,
                                      const std::vector<std::string>& memories)
{
    std::vector<TracedMemory> traced;
    for (const std::string& memory : memories) {
        // The parts are copied for each memory because TraceMemory takes the memory to follow from
        // them.
        DesignParts one = parts;
        one.memory = memory;
        traced.push_back(TraceMemory(design, one));
    }
    const auto refusal = [&](const std::string& what) { return InputRefusal(design.file + ": " + what); };
    const bool pair = traced.size() == 2;
    if (pair) {
        if (traced[0].lines != traced[1].lines)
            throw refusal(memories[0] + " et " + memories[1] +
                          " n'ont pas autant de broches d'adresse : une paire est faite de deux "
                          "mémoires de même capacité");
        for (const TracedMemory& memory : traced)
            if (memory.data.size() != 8)
                throw refusal(memory.reference + " est une mémoire de 16 bits : une paire est faite "
                                                 "de deux mémoires de 8 bits");
        // The low memory is the one whose data pins reach D0-D7.
        const auto high = [](const TracedMemory& memory) {
            // Counts the data pins that reach D8 or above. A pin that reached nothing is not
            // counted, so a pair can still be ordered when some pins fail.
            return std::count_if(memory.data.begin(), memory.data.end(), [](const Traced& pin) {
                return pin.reached && pin.reached->line >= 8;
            });
        };
        // With counts of 8 and 0 the pair is swapped, so traced[0] is the low memory from here on.
        // The names in memories keep the caller's order.
        if (high(traced[0]) > high(traced[1]))
            std::swap(traced[0], traced[1]);
        // Equal counts, such as 0 and 0 when both sit on the low half or nothing was reached, give
        // no order.
        if (high(traced[0]) == high(traced[1]))
            throw refusal(memories[0] + " et " + memories[1] +
                          " : le dessin ne dit pas laquelle est sur D0-D7 et laquelle sur "
                          "D8-D15");
    } else if (traced[0].data.size() != 16) {
        throw refusal(memories[0] + " est une mémoire de 8 bits : pour une paire sur un bus de 16 "
                                    "bits, nommez les deux, --memory BASSE,HAUTE");
    }
    DesignWordWiring result;
    result.file = design.file;
    for (const TracedMemory& memory : traced)
        result.memory += (result.memory.empty() ? "" : ",") + memory.reference;
    result.wiring = IdentityWordWiring(traced[0].lines);
    result.wiring.chips.resize(traced.size(), result.wiring.chips[0]);
    for (size_t h = 0; h < traced.size(); ++h) {
        const TracedMemory& memory = traced[h];
        ChipAddress& chip = result.wiring.chips[h];
        result.paths.address[h].resize(static_cast<size_t>(memory.lines));
        for (size_t k = 0; k < memory.address.size(); ++k) {
            const Traced& pin = memory.address[k];
            // The pin keeps the line IdentityWordWiring gave it, and only bit k of the mask tells
            // that it is unknown: A3 sets 0x8.
            if (!pin.reached) {
                result.unresolved.push_back(memory.reference + " " + pin.problem);
                result.unknownAddress[h] |= uint32_t{1} << k;
                result.paths.address[h][k] = result.unresolved.back();
                continue;
            }
            // For a bank bit, line numbers a data line. Stored in chip.address it would read as an
            // address line.
            if (pin.reached->bank) {
                result.unresolved.push_back(memory.reference + " A" + std::to_string(k) +
                                            " : bit de page (" + pin.reached->path +
                                            ") ; les bits de page ne vont encore qu'aux "
                                            "mémoires de 8 bits");
                result.unknownAddress[h] |= uint32_t{1} << k;
                result.paths.address[h][k] = result.unresolved.back();
                continue;
            }
            chip.address[k] = pin.reached->line;
            // Address inversion is kept by memory pin k, whereas data inversion below is kept by
            // bus line j.
            if (pin.reached->inverted)
                chip.inverted |= uint32_t{1} << k;
            result.paths.address[h][k] = pin.reached->path;
        }
    }
    std::vector<std::string> dataProblems;
    // Shared by both chips, so a line already claimed by one memory is refused to the other.
    std::array<bool, 16> readBy{};
    for (size_t h = 0; h < traced.size(); ++h)
        for (size_t p = 0; p < traced[h].data.size(); ++p) {
            const TracedMemory& memory = traced[h];
            const Traced& pin = memory.data[p];
            std::string problem;
            if (!pin.reached)
                problem = pin.problem;
            else if (pin.reached->line >= 16 || readBy[static_cast<size_t>(pin.reached->line)])
                problem = "D" + std::to_string(p) + " : deuxième broche lue par la ligne D" +
                          std::to_string(pin.reached->line) + " : " + pin.reached->path;
            if (!problem.empty()) {
                result.unresolved.push_back(memory.reference + " " + problem);
                dataProblems.push_back(result.unresolved.back());
                continue;
            }
            const auto j = static_cast<size_t>(pin.reached->line);
            readBy[j] = true;
            // The data table goes from bus line to memory pin, the reverse of the address table.
            // Pins of the high memory follow those of the low one: its D3 is 8 * 1 + 3 = 11.
            result.wiring.data[j] = static_cast<int>(8 * h + p);
            if (pin.reached->inverted)
                result.wiring.dataInverted = static_cast<uint16_t>(result.wiring.dataInverted | 1u << j);
            result.paths.data[j] = pin.reached->path;
        }
    // A failed pin does not tell which line it should have fed, so each unread line is explained
    // with the problems of all the data pins.
    for (size_t j = 0; j < 16; ++j)
        if (!readBy[j]) {
            result.unknownData = static_cast<uint16_t>(result.unknownData | 1u << j);
            result.paths.data[j] = UnreadText(dataProblems);
        }
    return result;
}

} // namespace ravelpin::cli
