/*
 * Finds a memory's address and data pins by name, then asks a Tracer to follow each one and
 * records either where it leads or why it could not be followed. Faults of the memory as a whole,
 * such as no address pins or a capacity out of range, are thrown. A refusal for a single pin
 * becomes text in its entry, so the remaining pins are still followed.
 */
#include "memory_trace.h"

#include "pin_roles.h"

#include "remap/exception.h"
#include "remap/wiring/capacity_table.h"
#include "remap/wiring/line_weights.h"

#include <algorithm>
#include <map>

namespace ravelpin::cli {

TracedMemory TraceMemory(const Netlist& design, const DesignParts& parts)
{
    const Tracer tracer(design, parts);
    const Part& memory = tracer.Memory();
    std::map<int, const PartPin*> address;
    std::map<int, const PartPin*> data;
    for (const PartPin& pin : memory.pins) {
        if (const auto k = MemoryAddressPin(pin.name))
            address[*k] = &pin;
        else if (const auto p = MemoryDataPin(pin.name))
            data[*p] = &pin;
    }
    // The emptiness test matters because all_of is true of an empty list: a part with no pins at
    // all gets the plainer refusal below.
    if (address.empty() && !memory.pins.empty() &&
        std::all_of(memory.pins.begin(), memory.pins.end(),
                    [](const PartPin& pin) { return pin.name.empty(); }))
        throw tracer.Refusal(parts.memory + " (" + memory.value +
                             ") : le dessin ne nomme pas ses broches, seulement leurs numéros "
                             "(un fichier de carte sans les noms du schéma) ; donnez la netlist "
                             "exportée du schéma");
    if (address.empty())
        throw tracer.Refusal(parts.memory + " (" + memory.value + ") n'a pas de broche d'adresse");
    // Some memories number their data pins from 1.
    if (!data.empty() && data.begin()->first == 1 &&
        (data.rbegin()->first == 8 || data.rbegin()->first == 16)) {
        // D1-D8 becomes 0-7. The test on the highest number keeps a D0-D7 memory that merely lacks
        // D0 as it is, since its pins run from 1 to 7.
        std::map<int, const PartPin*> shifted;
        for (const auto& [p, pin] : data)
            shifted[p - 1] = pin;
        data = shifted;
    }
    TracedMemory traced;
    traced.reference = parts.memory;
    // Taken from the highest number, not the count of pins: A0-A14 without A5 still gives 15
    // lines, and A5 is then reported as a problem. A given capacity takes precedence, and address
    // pins above it are not followed.
    traced.lines = parts.lines.value_or(address.rbegin()->first + 1);
    if (traced.lines < kMinAddressLines || traced.lines > kMaxAddressLines)
        throw tracer.Refusal(parts.memory + " : " + std::to_string(traced.lines) +
                             " broches d'adresse, hors des capacités 256o à 16Mo ; précisez -c");
    // Returns exactly count entries, entry n for pin n, each with either reached or problem set.
    const auto follow = [&](const std::map<int, const PartPin*>& pins, char prefix, int count,
                            bool isAddress) {
        std::vector<Traced> all(static_cast<size_t>(count));
        for (int n = 0; n < count; ++n) {
            Traced& one = all[static_cast<size_t>(n)];
            const auto pin = pins.find(n);
            if (pin == pins.end()) {
                one.problem = prefix + std::to_string(n) + " : absente du schéma, ou non connectée";
                continue;
            }
            try {
                one.reached = tracer.Follow(*pin->second, isAddress);
            } catch (const InputRefusal& unresolved) {
                // Keep the " : " between pin and reason: PinOf cuts the text there.
                one.problem = tracer.Named(*pin->second) + " : " + unresolved.Message();
            }
        }
        return all;
    };
    traced.address = follow(address, 'A', traced.lines, true);
    // A word-wide memory has sixteen data pins.
    traced.data = follow(data, 'D', !data.empty() && data.rbegin()->first >= 8 ? 16 : 8, false);
    return traced;
}

namespace {

// "A14 (/NA14) : pilotée par U6" as the text before its " :".
std::string PinOf(const std::string& problem)
{
    return problem.substr(0, problem.find(" :"));
}

} // namespace

// Expects at least one problem, and lists only the pins: "D3 : absente du schéma, ou non
// connectée" and "D5 : ..." give "lit l'une de D3, D5, non résolues".
std::string UnreadText(const std::vector<std::string>& dataProblems)
{
    std::string pins;
    for (const std::string& unresolved : dataProblems)
        pins += (pins.empty() ? "" : ", ") + PinOf(unresolved);
    return "lit l'une de " + pins + ", non résolues";
}

} // namespace ravelpin::cli
