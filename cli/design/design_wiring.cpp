/*
 * Turns the traced pins of a memory in a circuit design into the wiring of an 8-bit bus.
 * WiringFromDesign takes the traces from TraceMemory, starts from the identity wiring and replaces
 * the entries of the pins that reached a line. A pin that could not be followed does not stop the
 * work: it is noted in unresolved, and UnresolvedText lists these notes. Memories on a 16-bit bus
 * are refused. PinNameList stands apart and expands written lists of pin names.
 */
#include "design_wiring.h"

#include "memory_trace.h"
#include "pin_roles.h"
#include "tracer.h"

#include "cli/formats/wiring_entries.h"

#include "remap/exception.h"
#include "remap/wiring/capacity_table.h"
#include "remap/wiring/line_weights.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace ravelpin::cli {

// "A0-A2,CE" gives A0, A1, A2, CE, and a falling range such as "D7-D5" gives D7, D6, D5.
std::vector<std::string> PinNameList(std::string_view text)
{
    std::vector<std::string> names;
    size_t start = 0;
    // start may equal the length, so a trailing comma or an empty text yields an empty item, which
    // is refused.
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string item(text.substr(start, comma - start));
        const size_t dash = item.find('-');
        if (dash == std::string::npos) {
            if (item.empty())
                throw InputRefusal("nom de broche vide dans « " + std::string(text) + " »");
            names.push_back(item);
        } else {
            const std::string first = item.substr(0, dash);
            const std::string last = item.substr(dash + 1);
            size_t digits = first.size();
            while (digits > 0 && std::isdigit(static_cast<unsigned char>(first[digits - 1])))
                --digits;
            const std::string prefix = first.substr(0, digits);
            // Both ends need the same prefix followed by digits: "A0-A15" passes, "A0-15" and
            // "A0-D7" do not. The limit of three digits keeps stoi in range and bounds the names
            // one range can add.
            if (digits == first.size() || !last.starts_with(prefix) ||
                last.size() == prefix.size() ||
                last.find_first_not_of("0123456789", prefix.size()) != std::string::npos ||
                first.size() - digits > 3 || last.size() - prefix.size() > 3)
                throw InputRefusal("suite de broches illisible « " + item + " »");
            const int from = std::stoi(first.substr(digits));
            const int to = std::stoi(last.substr(prefix.size()));
            for (int n = from; from <= to ? n <= to : n >= to; n += from <= to ? 1 : -1)
                names.push_back(prefix + std::to_string(n));
        }
        start = comma + 1;
    }
    return names;
}

bool WordWideMemory(const Netlist& design, const DesignParts& parts)
{
    const Tracer tracer(design, parts);
    // A data pin numbered 8 does not settle it; one numbered 9 or more does.
    return std::any_of(tracer.Memory().pins.begin(), tracer.Memory().pins.end(),
                       [](const PartPin& pin) {
                           const auto p = MemoryDataPin(pin.name);
                           return p && *p >= 9;
                       });
}

DesignWiring WiringFromDesign(const Netlist& design, const DesignParts& parts)
{
    const TracedMemory traced = TraceMemory(design, parts);
    if (traced.data.size() == 16)
        throw InputRefusal(design.file + ": " + parts.memory +
                           " est une mémoire de 16 bits (D0 à D15) : son câblage est celui "
                           "d'un bus de 16 bits");
    // An 8-bit memory that reaches D8 or above is half of a 16-bit bus. This refusal also keeps
    // the line below 8, which readBy and the other arrays indexed by it further down need.
    for (const Traced& pin : traced.data)
        if (pin.reached && pin.reached->line >= 8)
            throw InputRefusal(design.file + ": " + parts.memory +
                               " est une mémoire d'un bus de 16 bits (" + pin.reached->path +
                               ") : nommez ses deux mémoires, --memory BASSE,HAUTE");
    const int lines = traced.lines;
    DesignWiring result;
    result.wiring = IdentityWiring(lines);
    result.file = design.file;
    result.memory = parts.memory;
    result.paths.address.resize(static_cast<size_t>(lines));
    const auto problem = [&](const std::string& what) {
        result.unresolved.push_back(parts.memory + " " + what);
    };
    std::vector<std::pair<size_t, LineEntry>> entries;
    for (int k = 0; k < lines; ++k) {
        const Traced& pin = traced.address[static_cast<size_t>(k)];
        if (!pin.reached) {
            problem(pin.problem);
            // The wiring keeps its identity entry for this pin; bit k of unknownAddress tells it
            // from a traced one, and paths gets the problem's text in place of a path.
            result.unknownAddress |= uint32_t{1} << k;
            result.paths.address[static_cast<size_t>(k)] = result.unresolved.back();
            continue;
        }
        entries.emplace_back(static_cast<size_t>(k),
                             LineEntry{pin.reached->line, pin.reached->inverted, pin.reached->bank});
        result.paths.address[static_cast<size_t>(k)] = pin.reached->path;
    }
    try {
        SetAddressEntries(result.wiring, entries);
    } catch (const InputRefusal& refusal) {
        // The refusal is thrown again with the design and the memory named in front.
        throw InputRefusal(design.file + ": " + parts.memory + " " + refusal.Message());
    }
    // Marks where the problems of the data pins begin in unresolved, for the copy below.
    const size_t addressProblems = result.unresolved.size();
    std::array<bool, 8> readBy{};
    for (int p = 0; p < 8; ++p) {
        const Traced& pin = traced.data[static_cast<size_t>(p)];
        if (!pin.reached) {
            problem(pin.problem);
            continue;
        }
        // p is the memory's pin and j the bus line that reads it: pin D3 traced to line D5 sets
        // data[5] = 3.
        const auto j = static_cast<size_t>(pin.reached->line);
        // The first pin keeps the line; a second one is recorded as a problem instead of
        // overwriting it.
        if (readBy[j]) {
            problem("D" + std::to_string(p) + " : deuxième broche lue par la ligne D" +
                    std::to_string(j) + " : " + pin.reached->path);
            continue;
        }
        readBy[j] = true;
        result.wiring.data[j] = p;
        if (pin.reached->inverted)
            result.wiring.SetDataInverted(j, true);
        result.paths.data[j] = pin.reached->path;
    }
    const std::vector<std::string> dataProblems(
        result.unresolved.begin() + static_cast<std::ptrdiff_t>(addressProblems),
        result.unresolved.end());
    // A line no pin was found for could belong to a data pin that failed, so its text is made from
    // all the data problems. Its bit is set in unknownData, and wiring.data[j] keeps the identity
    // value.
    for (size_t j = 0; j < 8; ++j)
        if (!readBy[j]) {
            result.unknownData |= static_cast<uint8_t>(1u << j);
            result.paths.data[j] = UnreadText(dataProblems);
        }
    return result;
}

std::string DesignFindings::UnresolvedText() const
{
    std::string text = file + ": des broches de " + memory + " ne se résolvent pas :";
    for (const std::string& pin : unresolved)
        text += "\n  " + pin;
    return text;
}

} // namespace ravelpin::cli
