#include "design_wiring.h"

#include "pin_roles.h"

#include "remap/exception.h"
#include "remap/wiring/capacity_table.h"
#include "remap/wiring/line_weights.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>

namespace ravelpin::cli {

namespace {

// Parts a signal may pass on its way.
constexpr int kMaxHops = 3;

const std::string kArrow = " \xE2\x86\x92 ";

struct Reached {
    int line = 0; // or kTiedLow, kTiedHigh
    bool inverted = false;
    std::string path;
};

class Tracer {
public:
    Tracer(const Netlist& design, const DesignParts& parts)
        : design_(design), parts_(parts), memory_(PartNamed(parts.memory, "--memory")),
          cpu_(PartNamed(parts.cpu, "--cpu"))
    {
        for (const auto* list : {&parts.cpuAddress, &parts.cpuData})
            for (const std::string& name : *list)
                if (std::none_of(cpu_.pins.begin(), cpu_.pins.end(), [&](const PartPin& pin) {
                        return Plain(pin.name).text == Plain(name).text;
                    }))
                    throw Refusal(parts.cpu + " n'a pas de broche « " + name + " »");
    }

    InputRefusal Refusal(const std::string& what) const
    {
        return InputRefusal(design_.file + ": " + what);
    }

    const Part& Memory() const { return memory_; }

    // The net a pin is on. A pin on two nets, as a damaged or hand-edited
    // design may have, cannot be followed: it is refused, naming both.
    std::optional<uint32_t> NetOf(const Part& part, const PartPin& pin) const
    {
        if (pin.otherNet != kNoNet)
            throw InputRefusal("la broche " + part.reference + "." + std::string(pin.number) +
                               " est sur deux réseaux, « " + design_.nets[pin.net].name +
                               " » et « " + design_.nets[pin.otherNet].name + " »");
        return pin.net == kNoNet ? std::nullopt : std::optional(pin.net);
    }

    // The memory pin and the net it is on, as refusals name them: "A14
    // (/BANK)".
    std::string Named(const PartPin& pin) const
    {
        const std::string name(pin.name);
        return pin.net == kNoNet ? name : name + " (" + design_.nets[pin.net].name + ")";
    }

    // The microcontroller line a pin of it carries on one side, if any.
    std::optional<int> CpuLine(const PartPin& pin, bool address) const
    {
        const std::vector<std::string>& ports = address ? parts_.cpuAddress : parts_.cpuData;
        const std::string plain = Plain(pin.name).text;
        if (!ports.empty()) {
            for (size_t i = 0; i < ports.size(); ++i)
                if (Plain(ports[i]).text == plain)
                    return static_cast<int>(i);
            return std::nullopt;
        }
        if (const auto line = Numbered(plain, {"AD"}))
            return address || *line < 8 ? line : std::nullopt;
        return Numbered(plain, {address ? "A" : "D"});
    }

    std::string Where(const Part& part, const PartPin& pin) const
    {
        // A schematic without pin numbers names its pins once.
        return part.reference + "." + std::string(pin.number) +
               (pin.number == pin.name ? "" : " " + std::string(pin.name));
    }

    // Follows the memory pin's net to the microcontroller. Throws
    // InputRefusal saying, without the file, why it cannot.
    Reached Follow(const PartPin& start, bool address) const
    {
        struct State {
            uint32_t net;
            bool inverted;
            std::string path;
        };
        const auto startNet = NetOf(memory_, start);
        if (!startNet)
            throw InputRefusal("non connectée");
        const Net& first = design_.nets[*startNet];
        if (!PowerLevel(first.name) &&
            std::all_of(first.nodes.begin(), first.nodes.end(),
                        [&](const NetNode& node) { return node.part == &memory_; }))
            throw InputRefusal("non connectée");
        std::vector<State> level{{*startNet, false, Where(memory_, start)}};
        std::set<uint32_t> seen{*startNet};
        std::set<std::string> drivers;
        std::set<std::string> jumpers;
        std::set<std::string> connectors;
        std::vector<Reached> pulled;
        for (int hops = 0; hops <= kMaxHops && !level.empty(); ++hops) {
            std::vector<Reached> found;
            std::vector<State> next;
            for (const State& state : level) {
                const Net& net = design_.nets[state.net];
                if (const auto power = PowerLevel(net.name)) {
                    if (!address)
                        throw InputRefusal("sur l'alimentation « " + net.name + " »");
                    found.push_back({*power ? kTiedHigh : kTiedLow, false,
                                     state.path + kArrow + (*power ? "VCC" : "GND")});
                    continue;
                }
                for (const NetNode& node : net.nodes)
                    Visit(node, state, address, found, next, seen, drivers, jumpers, connectors,
                          pulled);
            }
            if (!found.empty()) {
                for (const Reached& other : found)
                    if (other.line != found.front().line)
                        throw InputRefusal(
                            std::string("atteint deux lignes du microcontrôleur : ") +
                            found.front().path + " et " + other.path);
                return found.front();
            }
            level = std::move(next);
        }
        const auto listed = [](const std::set<std::string>& names) {
            std::string list;
            for (const std::string& name : names)
                list += (list.empty() ? "" : ", ") + name;
            return list;
        };
        if (!jumpers.empty())
            throw InputRefusal("réglée par " + listed(jumpers) +
                               " (cavalier ou interrupteur) : une ligne que vous devez choisir, "
                               "GND, VCC ou une ligne du microcontrôleur, dans un fichier de "
                               "câblage");
        if (!drivers.empty())
            throw InputRefusal("pilotée par " + listed(drivers) +
                               " : une ligne de banque ou de logique que Ravelpin ne sait pas "
                               "résoudre");
        if (!pulled.empty())
            return pulled.front();
        if (!connectors.empty())
            throw InputRefusal("ne mène qu'à " + listed(connectors) +
                               " : une ligne venue d'une autre carte, à donner dans un fichier "
                               "de câblage");
        throw InputRefusal("ne mène pas au microcontrôleur " + parts_.cpu);
    }

private:
    const Part& PartNamed(const std::string& reference, const char* option) const
    {
        const auto part = design_.parts.find(reference);
        if (part == design_.parts.end())
            throw Refusal("pas de composant « " + reference + " » (" + option + ")");
        return part->second;
    }

    template <class State>
    void Visit(const NetNode& node, const State& state, bool address, std::vector<Reached>& found,
               std::vector<State>& next, std::set<uint32_t>& seen, std::set<std::string>& drivers,
               std::set<std::string>& jumpers, std::set<std::string>& connectors,
               std::vector<Reached>& pulled) const
    {
        const Part& part = *node.part;
        if (&part == &memory_)
            return;
        const PartPin& pin = part.pins[node.pin];
        NetOf(part, pin);
        const std::string here = state.path + kArrow + Where(part, pin);
        if (&part == &cpu_) {
            if (const auto line = CpuLine(pin, address))
                found.push_back({*line, state.inverted, here});
            else
                drivers.insert(part.reference + "." + std::string(pin.number) + " " +
                               std::string(pin.name));
            return;
        }
        const PartPin* partner = Partner(part, pin);
        if (!partner) {
            const std::string named =
                part.reference + (part.value.empty() ? "" : " (" + part.value + ")");
            if (JumperPart(part))
                jumpers.insert(part.reference);
            else if (ConnectorPart(part))
                connectors.insert(named);
            else if (DrivesThrough(part, pin))
                drivers.insert(named);
            return;
        }
        // An exclusive-or gate passes the line on its input that is not held;
        // the held one decides: high, it inverts; low, it does not. With
        // neither held it is logic that cannot be followed.
        std::optional<int> xorHeld;
        if (ExclusiveOrPart(part)) {
            const PartPin* other = OtherInput(part, pin, *partner);
            const auto levelOf = [&](const PartPin* input) -> std::optional<int> {
                const auto inputNet = input ? NetOf(part, *input) : std::nullopt;
                return inputNet ? PowerLevel(design_.nets[*inputNet].name) : std::nullopt;
            };
            if (levelOf(partner) && !levelOf(other))
                std::swap(partner, other);
            xorHeld = levelOf(other);
            if (!other || !xorHeld) {
                drivers.insert(part.reference + " (" + part.value + ")");
                return;
            }
        }
        const auto net = NetOf(part, *partner);
        if (net && (SeriesResistor(part) || ArrayPartner(part, pin))) {
            // A resistor to a supply is a pull: it passes nothing, and sets
            // the level only of a pin nothing else drives.
            if (const auto power = PowerLevel(design_.nets[*net].name)) {
                if (address)
                    pulled.push_back({*power ? kTiedHigh : kTiedLow, false,
                                      here + kArrow + Where(part, *partner) + kArrow +
                                          (*power ? "VCC" : "GND")});
                return;
            }
        }
        if (!net || !seen.insert(*net).second)
            return;
        bool inverting =
            InvertingPart(part) || Plain(pin.name).activeLow != Plain(partner->name).activeLow;
        if (xorHeld)
            inverting = inverting != (*xorHeld == 1);
        next.push_back({*net, state.inverted != inverting, here + kArrow + Where(part, *partner)});
    }

    // A part's pins read as pass-through pins once, grouped by channel, so
    // that a part of thousands of pins is not read again at each of them.
    struct PassIndex {
        std::vector<std::optional<PassPin>> pins;
        std::map<std::string, std::vector<size_t>> byChannel;
        bool latch = false;
    };

    const PassIndex& PassPinsOf(const Part& part) const
    {
        const auto [at, added] = passIndex_.try_emplace(&part);
        if (!added)
            return at->second;
        at->second.latch = LatchPart(part);
        const bool singleGate = SingleGatePart(part);
        for (size_t n = 0; n < part.pins.size(); ++n) {
            at->second.pins.push_back(PassThroughPin(part.pins[n], singleGate));
            if (const auto& pass = at->second.pins.back())
                at->second.byChannel[pass->channel].push_back(n);
        }
        return at->second;
    }

    // A gate's input beside the two pins a line passes through, or nullptr.
    const PartPin* OtherInput(const Part& part, const PartPin& pin, const PartPin& partner) const
    {
        const PassIndex& index = PassPinsOf(part);
        const auto own = static_cast<size_t>(&pin - part.pins.data());
        if (!index.pins[own])
            return nullptr;
        for (const size_t other : index.byChannel.at(index.pins[own]->channel))
            if (&part.pins[other] != &pin && &part.pins[other] != &partner)
                return &part.pins[other];
        return nullptr;
    }

    // The pin that passes on what this one receives, or nullptr.
    const PartPin* Partner(const Part& part, const PartPin& pin) const
    {
        if (SeriesResistor(part))
            return &part.pins[&pin == &part.pins[0] ? 1 : 0];
        if (const PartPin* end = ArrayPartner(part, pin))
            return end;
        const PassIndex& index = PassPinsOf(part);
        const auto own = static_cast<size_t>(&pin - part.pins.data());
        if (!index.pins[own])
            return nullptr;
        for (const size_t other : index.byChannel.at(index.pins[own]->channel))
            if (other != own &&
                PassesThrough(*index.pins[own], *index.pins[other], index.latch))
                return &part.pins[other];
        return nullptr;
    }

    const Netlist& design_;
    const DesignParts& parts_;
    const Part& memory_;
    const Part& cpu_;
    mutable std::map<const Part*, PassIndex> passIndex_;
};

} // namespace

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
