#include "design_wiring.h"

#include "pin_roles.h"
#include "tracer.h"

#include "cli/formats/wiring_entries.h"

#include "remap/exception.h"
#include "remap/wiring/capacity_table.h"
#include "remap/wiring/line_weights.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>

namespace ravelpin::cli {

std::vector<std::string> PinNameList(std::string_view text)
{
    std::vector<std::string> names;
    size_t start = 0;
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

namespace {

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
        std::map<int, const PartPin*> shifted;
        for (const auto& [p, pin] : data)
            shifted[p - 1] = pin;
        data = shifted;
    }
    TracedMemory traced;
    traced.reference = parts.memory;
    traced.lines = parts.lines.value_or(address.rbegin()->first + 1);
    if (traced.lines < kMinAddressLines || traced.lines > kMaxAddressLines)
        throw tracer.Refusal(parts.memory + " : " + std::to_string(traced.lines) +
                             " broches d'adresse, hors des capacités 256o à 16Mo ; précisez -c");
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

// "A14 (/NA14) : pilotée par U6" as the text before its " :".
std::string PinOf(const std::string& problem)
{
    return problem.substr(0, problem.find(" :"));
}

// For the lines no pin was traced to: they read one of the pins left
// unresolved.
std::string UnreadText(const std::vector<std::string>& dataProblems)
{
    std::string pins;
    for (const std::string& unresolved : dataProblems)
        pins += (pins.empty() ? "" : ", ") + PinOf(unresolved);
    return "lit l'une de " + pins + ", non résolues";
}

} // namespace

bool WordWideMemory(const Netlist& design, const DesignParts& parts)
{
    const Tracer tracer(design, parts);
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
        throw InputRefusal(design.file + ": " + parts.memory + " " + refusal.Message());
    }
    const size_t addressProblems = result.unresolved.size();
    std::array<bool, 8> readBy{};
    for (int p = 0; p < 8; ++p) {
        const Traced& pin = traced.data[static_cast<size_t>(p)];
        if (!pin.reached) {
            problem(pin.problem);
            continue;
        }
        const auto j = static_cast<size_t>(pin.reached->line);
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
    for (size_t j = 0; j < 8; ++j)
        if (!readBy[j]) {
            result.unknownData |= static_cast<uint8_t>(1u << j);
            result.paths.data[j] = UnreadText(dataProblems);
        }
    return result;
}

DesignWordWiring WordWiringFromDesign(const Netlist& design, const DesignParts& parts,
                                      const std::vector<std::string>& memories)
{
    std::vector<TracedMemory> traced;
    for (const std::string& memory : memories) {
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
            return std::count_if(memory.data.begin(), memory.data.end(), [](const Traced& pin) {
                return pin.reached && pin.reached->line >= 8;
            });
        };
        if (high(traced[0]) > high(traced[1]))
            std::swap(traced[0], traced[1]);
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
            if (!pin.reached) {
                result.unresolved.push_back(memory.reference + " " + pin.problem);
                result.unknownAddress[h] |= uint32_t{1} << k;
                result.paths.address[h][k] = result.unresolved.back();
                continue;
            }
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
            if (pin.reached->inverted)
                chip.inverted |= uint32_t{1} << k;
            result.paths.address[h][k] = pin.reached->path;
        }
    }
    std::vector<std::string> dataProblems;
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
            result.wiring.data[j] = static_cast<int>(8 * h + p);
            if (pin.reached->inverted)
                result.wiring.dataInverted = static_cast<uint16_t>(result.wiring.dataInverted | 1u << j);
            result.paths.data[j] = pin.reached->path;
        }
    for (size_t j = 0; j < 16; ++j)
        if (!readBy[j]) {
            result.unknownData = static_cast<uint16_t>(result.unknownData | 1u << j);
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
