/*
 * Turns a parsed KiCad netlist or board into a Netlist of parts, pins and nets. For a netlist
 * export, the libpart pin tables are gathered first, then the components are built from them, then
 * the nets add their nodes and the pins still lacking. For a board, one pass over the footprints
 * builds both parts and nets. Both ways add pins through a PinAdder, which merges repeated
 * mentions of a pin, and add finished parts through AddPart, which refuses a second part of the
 * same reference.
 */
#include "kicad_design.h"

#include "remap/exception.h"

#include <map>
#include <utility>

namespace ravelpin::cli {

namespace {

using PinNames = std::map<std::string, std::string>; // number → name

// Pin names of each libpart, under its own name and its aliases.
std::map<std::pair<std::string, std::string>, PinNames> LibpartPins(const SExpression& design)
{
    std::map<std::pair<std::string, std::string>, PinNames> libparts;
    const SExpression* all = design.Find("libparts");
    if (!all)
        return libparts;
    for (const SExpression& libpart : all->items) {
        if (libpart.Head() != "libpart")
            continue;
        // A pin number listed twice keeps its last name.
        PinNames names;
        if (const SExpression* pins = libpart.Find("pins"))
            for (const SExpression& pin : pins->items)
                if (pin.Head() == "pin")
                    names[pin.Value("num")] = pin.Value("name");
        const std::string lib = libpart.Value("lib");
        libparts[{lib, libpart.Value("part")}] = names;
        // Each alias gets its own copy of the pin table under the same library, replacing an entry
        // already there under that name.
        if (const SExpression* aliases = libpart.Find("aliases"))
            for (const SExpression& alias : aliases->items)
                if (alias.Head() == "alias" && alias.items.size() > 1)
                    libparts[{lib, alias.items[1].atom}] = names;
    }
    return libparts;
}

// Two parts of one reference (often "U?", not yet annotated) cannot be told
// apart on a net.
void AddPart(Netlist& netlist, const Part& part)
{
    // emplace leaves an existing entry untouched and returns false, which is how a repeated
    // reference shows.
    if (!netlist.parts.emplace(part.reference, part).second)
        throw InputRefusal("deux composants portent la référence « " + part.reference +
                           " » : annotez le schéma");
}

// Adds pins to parts, each number once, finding a pin already added without
// reading the part's other pins.
class PinAdder {
public:
    // The first name that isn't empty stays; a later mention only fills in an empty one.
    // part.reference must be final before the first call, as it is half of the key, and the pins
    // must keep their order, as the index holds positions in part.pins.
    void Add(Part& part, const std::string& number, const std::string& name)
    {
        const auto [at, added] = index_.try_emplace({part.reference, number}, part.pins.size());
        if (added)
            part.pins.push_back({number, name, ""});
        else if (part.pins[at->second].name.empty())
            part.pins[at->second].name = name;
    }

private:
    // Positions, unlike pointers, stay right when the vector grows or the Part is copied into the
    // netlist.
    std::map<std::pair<std::string, std::string>, size_t> index_;
};

} // namespace

Netlist KicadNetlist(const SExpression& design)
{
    Netlist netlist;
    PinAdder pins;
    // The tables must be ready before the components, which look up their libsource in them.
    const auto libparts = LibpartPins(design);
    if (const SExpression* components = design.Find("components"))
        for (const SExpression& comp : components->items) {
            if (comp.Head() != "comp")
                continue;
            Part part{comp.Value("ref"), comp.Value("value"), {}};
            if (const SExpression* source = comp.Find("libsource")) {
                const auto found = libparts.find({source->Value("lib"), source->Value("part")});
                // Pins of the libpart are added before any net is read, so their names win over a
                // node's pinfunction, and pins on no net are present too.
                if (found != libparts.end())
                    for (const auto& [number, name] : found->second)
                        pins.Add(part, number, name);
            }
            // The part is copied here. The loop over the nets then works on the copy in
            // netlist.parts, where the pins keep the positions the PinAdder recorded.
            AddPart(netlist, part);
        }
    if (const SExpression* nets = design.Find("nets"))
        for (const SExpression& item : nets->items) {
            if (item.Head() != "net")
                continue;
            Net net{item.Value("name"), {}};
            for (const SExpression& node : item.items) {
                if (node.Head() != "node")
                    continue;
                const std::string reference = node.Value("ref");
                const std::string number = node.Value("pin");
                net.nodes.push_back({reference, number});
                // A node whose reference has no component creates a part here, with an empty value
                // and only the pins that nets mention.
                Part& part = netlist.parts[reference];
                part.reference = reference;
                pins.Add(part, number, node.Value("pinfunction"));
            }
            netlist.nets.push_back(net);
        }
    return netlist;
}

Netlist KicadBoard(const SExpression& design)
{
    Netlist netlist;
    PinAdder pins;
    // Position in netlist.nets of each net name, so that nets keep the order in which pads first
    // name them.
    std::map<std::string, size_t> netIndex;
    for (const SExpression& item : design.items) {
        if (item.Head() != "footprint" && item.Head() != "module")
            continue;
        Part part;
        // Only a starting value: a Reference property or text found below replaces it.
        part.reference = item.Value("reference");
        for (const SExpression& field : item.items) {
            const bool property = field.Head() == "property" && field.items.size() > 2;
            const bool text = field.Head() == "fp_text" && field.items.size() > 2;
            if (!property && !text)
                continue;
            // In (property "Reference" "U2" ...), item 0 is the head, 1 the kind and 2 the text.
            const std::string& kind = field.items[1].atom;
            if (kind == "Reference" || kind == "reference")
                part.reference = field.items[2].atom;
            else if (kind == "Value" || kind == "value")
                part.value = field.items[2].atom;
        }
        // Pads wait for a second pass because pins and nodes are recorded under part.reference,
        // which a field anywhere in the footprint may still set.
        for (const SExpression& pad : item.items) {
            if (pad.Head() != "pad" || pad.items.size() < 2)
                continue;
            const std::string number = pad.items[1].atom;
            // Pads sharing a number make one pin, but each pad on a net adds its own node.
            pins.Add(part, number, pad.Value("pinfunction"));
            const SExpression* net = pad.Find("net");
            // A named net has three items, as in (net 3 "GND"). With fewer, or an empty name, the
            // pad stays a pin on no net.
            if (!net || net->items.size() < 3 || net->items[2].atom.empty())
                continue;
            const std::string& name = net->items[2].atom;
            const auto [at, added] = netIndex.try_emplace(name, netlist.nets.size());
            if (added)
                netlist.nets.push_back({name, {}});
            netlist.nets[at->second].nodes.push_back({part.reference, number});
        }
        AddPart(netlist, part);
    }
    return netlist;
}

} // namespace ravelpin::cli
