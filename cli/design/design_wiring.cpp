#include "design_wiring.h"

#include "pin_roles.h"
#include "tracer.h"

#include "remap/exception.h"
#include "remap/wiring/capacity_table.h"
#include "remap/wiring/line_weights.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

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

DesignWiring WiringFromDesign(const Netlist& design, const DesignParts& parts)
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
    if (!data.empty() && data.begin()->first == 1 && data.rbegin()->first == 8) {
        std::map<int, const PartPin*> shifted;
        for (const auto& [p, pin] : data)
            shifted[p - 1] = pin;
        data = shifted;
    }
    const int lines = parts.lines.value_or(address.rbegin()->first + 1);
    if (lines < kMinAddressLines || lines > kMaxAddressLines)
        throw tracer.Refusal(parts.memory + " : " + std::to_string(lines) +
                             " broches d'adresse, hors des capacités 256o à 16Mo ; précisez -c");

    DesignWiring result;
    result.wiring = IdentityWiring(lines);
    result.file = design.file;
    result.memory = parts.memory;
    result.paths.address.resize(static_cast<size_t>(lines));
    const auto problem = [&](const std::string& pin, const std::string& what) {
        result.unresolved.push_back(parts.memory + " " + pin + " : " + what);
    };
    for (int k = 0; k < lines; ++k) {
        const auto pin = address.find(k);
        const auto unknown = [&] { result.unknownAddress |= uint32_t{1} << k; };
        if (pin == address.end()) {
            problem("A" + std::to_string(k), "absente du schéma, ou non connectée");
            unknown();
            result.paths.address[static_cast<size_t>(k)] = result.unresolved.back();
            continue;
        }
        try {
            const Reached reached = tracer.Follow(*pin->second, true);
            result.wiring.address[static_cast<size_t>(k)] = reached.line;
            if (reached.inverted)
                result.wiring.SetAddressInverted(static_cast<size_t>(k), true);
            result.paths.address[static_cast<size_t>(k)] = reached.path;
        } catch (const InputRefusal& unresolved) {
            problem(tracer.Named(*pin->second), unresolved.Message());
            unknown();
        }
        if (result.unknownAddress & (uint32_t{1} << k))
            result.paths.address[static_cast<size_t>(k)] = result.unresolved.back();
    }
    const size_t addressProblems = result.unresolved.size();
    std::array<bool, 8> readBy{};
    for (int p = 0; p < 8; ++p) {
        const auto pin = data.find(p);
        if (pin == data.end()) {
            problem("D" + std::to_string(p), "absente du schéma, ou non connectée");
            continue;
        }
        try {
            const Reached reached = tracer.Follow(*pin->second, false);
            const auto j = static_cast<size_t>(reached.line);
            if (j >= 8 || readBy[j]) {
                problem(tracer.Named(*pin->second), "deuxième broche lue par la ligne D" +
                                                        std::to_string(reached.line) + " : " +
                                                        reached.path);
                continue;
            }
            readBy[j] = true;
            result.wiring.data[j] = p;
            if (reached.inverted)
                result.wiring.SetDataInverted(j, true);
            result.paths.data[j] = reached.path;
        } catch (const InputRefusal& unresolved) {
            problem(tracer.Named(*pin->second), unresolved.Message());
        }
    }
    // A line no pin was traced to reads one of the pins left unresolved.
    std::string dataProblems;
    for (size_t n = addressProblems; n < result.unresolved.size(); ++n) {
        const std::string& unresolved = result.unresolved[n];
        dataProblems +=
            (dataProblems.empty() ? "" : ", ") + unresolved.substr(0, unresolved.find(" :"));
    }
    for (size_t j = 0; j < 8; ++j)
        if (!readBy[j]) {
            result.unknownData |= static_cast<uint8_t>(1u << j);
            result.paths.data[j] = "lit l'une de " + dataProblems + ", non résolues";
        }
    return result;
}

std::string DesignWiring::UnresolvedText() const
{
    std::string text = file + ": des broches de " + memory + " ne se résolvent pas :";
    for (const std::string& pin : unresolved)
        text += "\n  " + pin;
    return text;
}

} // namespace ravelpin::cli
