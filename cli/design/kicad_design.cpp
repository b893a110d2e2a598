/*
 * Turns KiCad's s-expression files, a netlist export or a board, into a Netlist. Both readers walk
 * the text once and feed parts and pin connections to a NetlistBuilder, free the text, then let
 * Finish merge what was gathered. The export also carries libparts, whose pin names are held aside
 * until the whole text is read, because components refer to them before they appear. The board has
 * no such second source: its pins come from the pads alone.
 */
#include "kicad_design.h"

#include "netlist_builder.h"
#include "s_expression.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace ravelpin::cli {

namespace {

using LibpartName = std::pair<std::string, std::string>; // lib, part

// A libpart's pin names, under its own name and its aliases.
void AddLibpart(const SExpression& libpart, std::map<LibpartName, PinNames>& libparts)
{
    PinNames names;
    if (const SExpression* pins = libpart.Find("pins"))
        for (const SExpression& pin : pins->items)
            if (pin.Head() == "pin")
                names[pin.Value("num")] = pin.Value("name");
    const std::string lib = libpart.Value("lib");
    // Each alias below gets its own copy of the map, so a component is looked up the same way
    // whichever name its libsource gives.
    libparts[{lib, libpart.Value("part")}] = names;
    if (const SExpression* aliases = libpart.Find("aliases"))
        for (const SExpression& alias : aliases->items)
            if (alias.Head() == "alias" && alias.items.size() > 1)
                libparts[{lib, alias.items[1].atom}] = names;
}

} // namespace

Netlist KicadNetlist(std::string text)
{
    NetlistBuilder builder;
    std::map<LibpartName, PinNames> libparts;
    // Libparts follow the components that use them; a few are shared by
    // many components.
    std::map<LibpartName, std::vector<std::string>> users;
    // Items are visited two levels down, so around is the section that holds them: a comp counts
    // only inside components, a net only inside nets.
    VisitSExpression(text, 2, [&](const std::string& around, const SExpression& item) {
        if (around == "components" && item.Head() == "comp") {
            const std::string reference = item.Value("ref");
            builder.AddPart(reference, item.Value("value"));
            if (const SExpression* source = item.Find("libsource"))
                users[{source->Value("lib"), source->Value("part")}].push_back(reference);
        } else if (around == "libparts" && item.Head() == "libpart") {
            AddLibpart(item, libparts);
        } else if (around == "nets" && item.Head() == "net") {
            // Each net entry becomes a net of its own, with all its nodes inside it, so no lookup
            // by name is needed as it is for a board.
            const uint32_t net = builder.AddNet(item.Value("name"));
            // The pinfunction passed here is only a fallback: where a libpart names the pin, Merge
            // prefers that name.
            for (const SExpression& node : item.items)
                if (node.Head() == "node")
                    builder.Connect(net, node.Value("ref"), node.Value("pin"),
                                    node.Value("pinfunction"));
        }
    });
    // Swapping with a temporary gives the buffer back, where clear() could keep its capacity. The
    // builder and the maps hold their own strings by now.
    std::string().swap(text);
    // The builder keeps only a pointer to each pin map, so libparts must stay alive and unchanged
    // until Finish has run. A component whose libpart is not found keeps just the pins its nodes
    // named.
    for (const auto& [source, references] : users)
        if (const auto found = libparts.find(source); found != libparts.end())
            for (const std::string& reference : references)
                builder.DeclarePins(reference, &found->second);
    return builder.Finish();
}

// Reads the footprints directly under kicad_pcb, each in two passes: first its fields for
// reference and value, then its pads for connections.
Netlist KicadBoard(std::string text)
{
    NetlistBuilder builder;
    VisitSExpression(text, 1, [&](const std::string& around, const SExpression& item) {
        if (around != "kicad_pcb" || (item.Head() != "footprint" && item.Head() != "module"))
            return;
        std::string reference = item.Value("reference");
        std::string value;
        for (const SExpression& field : item.items) {
            // Both forms hold the field's kind in items[1] and its text in items[2], hence the
            // size check: (property "Reference" "U2") or (fp_text reference U2).
            const bool property = field.Head() == "property" && field.items.size() > 2;
            const bool label = field.Head() == "fp_text" && field.items.size() > 2;
            if (!property && !label)
                continue;
            const std::string& kind = field.items[1].atom;
            if (kind == "Reference" || kind == "reference")
                reference = field.items[2].atom;
            else if (kind == "Value" || kind == "value")
                value = field.items[2].atom;
        }
        // A pad's net reads (net 12 "GND"), so the name is items[2]. A pad without a net, or with
        // an empty net name, yields null and counts as unconnected.
        const auto netOf = [](const SExpression& pad) -> const std::string* {
            const SExpression* net = pad.Find("net");
            return net && net->items.size() > 2 && !net->items[2].atom.empty()
                       ? &net->items[2].atom
                       : nullptr;
        };
        // Logos, mounting holes and test points drawn on the board alone
        // carry no reference (KiCad 9) or REF** (KiCad 5) and no net: they
        // are no parts.
        if ((reference.empty() || reference == "REF**") &&
            std::none_of(item.items.begin(), item.items.end(), [&](const SExpression& pad) {
                // One pad on a net is enough to keep the footprint. Two kept footprints with the
                // same reference, REF** included, are then refused by AddPart.
                return pad.Head() == "pad" && netOf(pad);
            }))
            return;
        builder.AddPart(reference, value);
        for (const SExpression& pad : item.items) {
            if (pad.Head() != "pad" || pad.items.size() < 2)
                continue;
            const std::string* net = netOf(pad);
            // A pad on no net is still recorded, so that the part shows all its pins. Each pad
            // repeats its net's name, so NetNamed is what joins them into one net.
            builder.Connect(net ? builder.NetNamed(*net) : kNoNet, reference, pad.items[1].atom,
                            pad.Value("pinfunction"));
        }
    });
    std::string().swap(text);
    return builder.Finish();
}

} // namespace ravelpin::cli
