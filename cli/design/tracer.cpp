/*
 * Follows a memory pin through the design, net by net, to a line of the microcontroller or a
 * supply. Follow searches breadth first: for each node on the current nets, Visit records an
 * answer, notes why the way ends there, or adds the net on the part's other side to the next
 * level. Partner and OtherInput find that other side with the index PassPinsOf builds once per
 * part. The nearest answer wins; without one, the notes decide between a pull resistor's level and
 * a refusal.
 */
#include "tracer.h"

#include <algorithm>

namespace ravelpin::cli {

namespace {

// Parts a signal may pass on its way.
constexpr int kMaxHops = 3;

const std::string kArrow = " \xE2\x86\x92 ";

} // namespace

// PartNamed reads design_, so the class must declare design_ before memory_ and cpu_: members are
// initialised in the order of their declaration.
Tracer::Tracer(const Netlist& design, const DesignParts& parts)
    : design_(design), parts_(parts), memory_(PartNamed(parts.memory, "--memory")),
      cpu_(PartNamed(parts.cpu, "--cpu"))
{
    // A misspelt port name is refused here, before any tracing; otherwise CpuLine would simply
    // never match it. Empty lists pass, and leave the lines to be read from pin names.
    for (const auto* list : {&parts.cpuAddress, &parts.cpuData})
        for (const std::string& name : *list)
            if (std::none_of(cpu_.pins.begin(), cpu_.pins.end(), [&](const PartPin& pin) {
                    return Plain(pin.name).text == Plain(name).text;
                }))
                throw Refusal(parts.cpu + " n'a pas de broche « " + name + " »");
}

InputRefusal Tracer::Refusal(const std::string& what) const
{
    return InputRefusal(design_.file + ": " + what);
}

// A pin on two nets throws, since following either one could give a wrong line; a pin on none
// gives nullopt.
std::optional<uint32_t> Tracer::NetOf(const Part& part, const PartPin& pin) const
{
    if (pin.otherNet != kNoNet)
        throw InputRefusal("la broche " + part.reference + "." + std::string(pin.number) +
                           " est sur deux réseaux, « " + design_.nets[pin.net].name +
                           " » et « " + design_.nets[pin.otherNet].name + " »");
    return pin.net == kNoNet ? std::nullopt : std::optional(pin.net);
}

std::string Tracer::Named(const PartPin& pin) const
{
    const std::string name(pin.name);
    return pin.net == kNoNet ? name : name + " (" + design_.nets[pin.net].name + ")";
}

std::optional<int> Tracer::CpuLine(const PartPin& pin, bool address) const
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
        return address || *line < 16 ? line : std::nullopt;
    return Numbered(plain, {address ? "A" : "D"});
}

std::string Tracer::Where(const Part& part, const PartPin& pin) const
{
    // A schematic without pin numbers names its pins once.
    return part.reference + "." + std::string(pin.number) +
           (pin.number == pin.name ? "" : " " + std::string(pin.name));
}

Reached Tracer::Follow(const PartPin& start, bool address) const
{
    struct State {
        uint32_t net;
        bool inverted;
        std::string path;
        bool latched = false; // passed a latch or register
    };
    const auto startNet = NetOf(memory_, start);
    if (!startNet)
        throw InputRefusal("non connectée");
    const Net& first = design_.nets[*startNet];
    // A net that holds only the memory's own pins leads nowhere. A supply net is let through, as
    // its name alone gives the level.
    if (!PowerLevel(first.name) &&
        std::all_of(first.nodes.begin(), first.nodes.end(),
                    [&](const NetNode& node) { return node.part == &memory_; }))
        throw InputRefusal("non connectée");
    std::vector<State> level{{*startNet, false, Where(memory_, start)}};
    // Nets enter seen when they are queued, so a loop through a transceiver ends and each net
    // keeps the first path that reached it.
    std::set<uint32_t> seen{*startNet};
    std::set<std::string> drivers;
    std::set<std::string> jumpers;
    std::set<std::string> connectors;
    // Pulls are kept apart from found so that a real line further on still wins: with a pull-up on
    // the pin's net and a series resistor to the microcontroller, the next hop finds the line.
    std::vector<Reached> pulled;
    // Level 0 is the pin's own net, so nets behind one, two and three parts are searched as well,
    // and no further.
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
                // The nodes of a supply net are not visited: they would lead to parts that have
                // nothing to do with this pin.
                continue;
            }
            for (const NetNode& node : net.nodes)
                Visit(node, state, address, found, next, seen, drivers, jumpers, connectors,
                      pulled);
        }
        if (!found.empty()) {
            for (const Reached& other : found)
                if (other.line != found.front().line || other.bank != found.front().bank)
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
    // The order of these tests sets which note wins: a jumper or a driver overrides a pull, and a
    // pull overrides a connector.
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

// Gives the part held in the design itself, not a copy: Visit recognises the memory and the
// microcontroller by address.
const Part& Tracer::PartNamed(const std::string& reference, const char* option) const
{
    const auto part = design_.parts.find(reference);
    if (part == design_.parts.end())
        throw Refusal("pas de composant « " + reference + " » (" + option + ")");
    return part->second;
}

// A template because State is local to Follow and cannot be named here.
template <class State>
void Tracer::Visit(const NetNode& node, const State& state, bool address, std::vector<Reached>& found,
           std::vector<State>& next, std::set<uint32_t>& seen, std::set<std::string>& drivers,
           std::set<std::string>& jumpers, std::set<std::string>& connectors,
           std::vector<Reached>& pulled) const
{
    const Part& part = *node.part;
    if (&part == &memory_)
        return;
    const PartPin& pin = part.pins[node.pin];
    // Called only for its check: a pin on two nets is refused before anything is concluded from
    // it.
    NetOf(part, pin);
    const std::string here = state.path + kArrow + Where(part, pin);
    if (&part == &cpu_) {
        if (const auto line = CpuLine(pin, address))
            found.push_back({*line, state.inverted, here});
        else if (const auto bit = CpuLine(pin, false); address && state.latched && bit)
            // An address pin fed from the data bus through a register: the
            // page register's bit that the microcontroller writes there.
            found.push_back({*bit, state.inverted, here, true});
        else
            drivers.insert(part.reference + "." + std::string(pin.number) + " " +
                           std::string(pin.name));
        return;
    }
    if (RegisterFilePart(part)) {
        drivers.insert(part.reference + " (" + part.value +
                       ", registre de pages dont le mot dépend de ses propres entrées "
                       "d'adresse)");
        return;
    }
    const PartPin* partner = Partner(part, pin);
    if (!partner) {
        const std::string named =
            part.reference + (part.value.empty() ? "" : " (" + part.value + ")");
        // What remains after these tests, such as another memory's address input, only listens to
        // the net and is not noted.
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
        // From output 1Y, Partner gives 1A and OtherInput gives 1B. If 1A is the one on a supply,
        // they change places, so that the way goes on through 1B and 1A sets the inversion.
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
    // A part known to invert whose output is also marked active low counts once, not twice. Marks
    // on both sides cancel out.
    bool inverting =
        InvertingPart(part) || Plain(pin.name).activeLow != Plain(partner->name).activeLow;
    // An input held high flips the result; one held low leaves it as it is.
    if (xorHeld)
        inverting = inverting != (*xorHeld == 1);
    // Two inversions on the way cancel out, while latched stays set once a register has been
    // passed.
    next.push_back({*net, state.inverted != inverting, here + kArrow + Where(part, *partner),
                    state.latched || PassPinsOf(part).latch});
}

// Filled the first time a part is met, so that its regular expressions run once and not on every
// visit. A part's pins must not change afterwards, as the index holds their positions.
const Tracer::PassIndex& Tracer::PassPinsOf(const Part& part) const
{
    const auto [at, added] = passIndex_.try_emplace(&part);
    if (!added)
        return at->second;
    at->second.latch = LatchPart(part);
    const bool singleGate = SingleGatePart(part);
    for (size_t n = 0; n < part.pins.size(); ++n) {
        // Pins that pass nothing get an empty entry too, which keeps index.pins in step with
        // part.pins.
        at->second.pins.push_back(PassThroughPin(part.pins[n], singleGate));
        if (const auto& pass = at->second.pins.back())
            at->second.byChannel[pass->channel].push_back(n);
    }
    return at->second;
}

const PartPin* Tracer::OtherInput(const Part& part, const PartPin& pin, const PartPin& partner) const
{
    const PassIndex& index = PassPinsOf(part);
    // The position comes from pointer arithmetic, so pin must be an element of part.pins and not a
    // copy.
    const auto own = static_cast<size_t>(&pin - part.pins.data());
    if (!index.pins[own])
        return nullptr;
    for (const size_t other : index.byChannel.at(index.pins[own]->channel))
        if (&part.pins[other] != &pin && &part.pins[other] != &partner)
            return &part.pins[other];
    return nullptr;
}

// Gives the pin where the signal goes on, whichever side it is entered from; nullptr ends the way
// at this part. Resistors are tried first, as their pins are paired by position, number or name
// and not by channel letters.
const PartPin* Tracer::Partner(const Part& part, const PartPin& pin) const
{
    if (SeriesResistor(part))
        return &part.pins[&pin == &part.pins[0] ? 1 : 0];
    if (const PartPin* end = ArrayPartner(part, pin))
        return end;
    const PassIndex& index = PassPinsOf(part);
    const auto own = static_cast<size_t>(&pin - part.pins.data());
    if (!index.pins[own])
        return nullptr;
    // at() finds the channel, since PassPinsOf has listed this pin under it. The first match in
    // pin order is returned: on a transceiver, A3 gives B3.
    for (const size_t other : index.byChannel.at(index.pins[own]->channel))
        if (other != own &&
            PassesThrough(*index.pins[own], *index.pins[other], index.latch))
            return &part.pins[other];
    return nullptr;
}

} // namespace ravelpin::cli
