/*
 * Renders one in-memory set of parts and nets as text in four CAD formats, so that a test
 * describes its circuit once and can feed it to a reader in several forms. Add and Connect fill
 * the board and must run before a writer, which reads what is there. Nets refer to pins by name;
 * the two netlist writers turn names into numbers through Number, while the board and Eagle
 * writers match or copy the names. Text goes out unescaped, so names and values must hold no
 * quotes, nor spaces or parentheses for the old netlist.
 */
#include "design_board.h"

#include <algorithm>
#include <stdexcept>

namespace ravelpin::testing {

void Board::Add(const std::string& reference, const std::string& value,
                const std::vector<std::string>& pinNames)
{
    // Indexing creates the part on first use. A second Add of the same reference replaces the
    // value but appends its pins, whose numbers start again at 1.
    Part& part = parts[reference];
    part.value = value;
    // A pin's number is its place in the list counted from 1: {"1A", "1B", "1Y"} makes 1Y number
    // 3. The path test expects these numbers, so list order matters.
    for (size_t i = 0; i < pinNames.size(); ++i)
        part.pins.emplace_back(std::to_string(i + 1), pinNames[i]);
}

void Board::Connect(const std::string& net,
                    const std::vector<std::pair<std::string, std::string>>& pins)
{
    // Nothing is checked or merged: a pin may sit on two nets, which one test relies on, and a
    // repeated net name makes a second net.
    nets.emplace_back(net, pins);
}

std::string Board::Number(const std::string& reference, const std::string& name) const
{
    // The first pin of that name wins. An unknown reference throws std::out_of_range from at()
    // before the loop starts.
    for (const auto& [number, pinName] : parts.at(reference).pins)
        if (pinName == name)
            return number;
    // A misspelt pin stops a netlist writer here instead of passing for an unconnected one.
    throw std::logic_error(reference + " has no pin " + name);
}

std::string Board::KicadNetlist() const
{
    std::string text = "(export (version \"E\")\n  (components\n";
    for (const auto& [reference, part] : parts)
        text += "    (comp (ref \"" + reference + "\") (value \"" + part.value +
                "\") (libsource (lib \"lib\") (part \"" + part.value + "\")))\n";
    text += "  )\n  (nets\n";
    int code = 1;
    for (const auto& [name, pins] : nets) {
        text += "    (net (code \"" + std::to_string(code++) + "\") (name \"" + name + "\")\n";
        // This format lists no pins per part, so a pin on no net appears nowhere in the text.
        for (const auto& [reference, pin] : pins)
            text += "      (node (ref \"" + reference + "\") (pin \"" + Number(reference, pin) +
                    "\") (pinfunction \"" + pin + "\") (pintype \"passive\"))\n";
        text += "    )\n";
    }
    return text + "  )\n)\n";
}

std::string Board::OldKicadNetlist() const
{
    std::string text = "(export (version D)\n  (components\n";
    for (const auto& [reference, part] : parts)
        text += "    (comp (ref " + reference + ") (value " + part.value +
                ") (libsource (lib lib) (part " + part.value + ")))\n";
    text += "  )\n  (libparts\n";
    for (const auto& [reference, part] : parts) {
        // The part is declared as value plus _BASE with the value as its alias, so a reader
        // looking for "74HC04" meets "74HC04_BASE" and must go through the alias. Parts of equal
        // value repeat the declaration.
        text += "    (libpart (lib lib) (part " + part.value + "_BASE) (aliases (alias " +
                part.value + "))\n      (pins\n";
        for (const auto& [number, name] : part.pins)
            text += "        (pin (num " + number + ") (name " + name + ") (type passive))\n";
        text += "      ))\n";
    }
    text += "  )\n  (nets\n";
    int code = 1;
    for (const auto& [name, pins] : nets) {
        text += "    (net (code " + std::to_string(code++) + ") (name " + name + ")\n";
        // A node carries the number without a name; the reader has to match it with the numbers
        // written in the libpart above.
        for (const auto& [reference, pin] : pins)
            text += "      (node (ref " + reference + ") (pin " + Number(reference, pin) + "))\n";
        text += "    )\n";
    }
    return text + "  )\n)\n";
}

std::string Board::KicadBoard() const
{
    // Net 0 is KiCad's net for unconnected pads, so the codes of real nets start at 1.
    std::string text = "(kicad_pcb (version 20221018) (generator pcbnew)\n  (net 0 \"\")\n";
    // A pad names its net, the reverse of how Board stores them, so this map goes from (reference,
    // pin name) to (code, net name).
    std::map<std::pair<std::string, std::string>, std::pair<int, std::string>> netOf;
    int code = 1;
    for (const auto& [name, pins] : nets) {
        text += "  (net " + std::to_string(code) + " \"" + name + "\")\n";
        // Assignment keeps the last net of a pin listed on two. A pin its part does not have gets
        // an entry that no pad looks up, and nothing is thrown.
        for (const auto& [reference, pin] : pins)
            netOf[{reference, pin}] = {code, name};
        ++code;
    }
    for (const auto& [reference, part] : parts) {
        text +=
            "  (footprint \"Package_DIP:DIP-28\" (layer \"F.Cu\")\n    (property \"Reference\" \"" +
            reference + "\")\n    (property \"Value\" \"" + part.value + "\")\n";
        for (const auto& [number, name] : part.pins) {
            text += "    (pad \"" + number +
                    "\" thru_hole oval (at 0 0) (size 1.6 1.6) (layers \"*.Cu\")";
            const auto net = netOf.find({reference, name});
            // A pad on no net is still written, without a net clause, so the reader can see that
            // the pin exists.
            if (net != netOf.end())
                text += " (net " + std::to_string(net->second.first) + " \"" + net->second.second +
                        "\")";
            text += " (pinfunction \"" + name + "\"))\n";
        }
        text += "  )\n";
    }
    return text + ")\n";
}

namespace {

// A pin named "C|I" is pin I of gate C; others are of the one gate G$1.
std::pair<std::string, std::string> GateAndPin(const std::string& pin)
{
    // "C|O" splits into {"C", "O"}, while "A14" has no bar and becomes {"G$1", "A14"}.
    const size_t bar = pin.find('|');
    return bar == std::string::npos ? std::pair<std::string, std::string>{"G$1", pin}
                                    : std::pair{pin.substr(0, bar), pin.substr(bar + 1)};
}

} // namespace

std::string Board::EagleSchematic() const
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE eagle SYSTEM "
                       "\"eagle.dtd\">\n<eagle version=\"9.6.2\"><drawing><schematic>\n";
    // The library declares every pin of each part, on a net or not.
    text += "<libraries>\n<library name=\"lib\">\n<symbols>\n";
    // Keyed by value, then gate: parts of one value, such as several 10k resistors, share one
    // deviceset.
    std::map<std::string, std::map<std::string, std::vector<std::string>>> gates;
    for (const auto& [reference, part] : parts)
        for (const auto& [number, name] : part.pins) {
            const auto [gate, pin] = GateAndPin(name);
            auto& pins = gates[part.value][gate];
            // Keeps a second part of the same value from declaring its pins again.
            if (std::find(pins.begin(), pins.end(), pin) == pins.end())
                pins.push_back(pin);
        }
    for (const auto& [value, symbols] : gates)
        for (const auto& [gate, pins] : symbols) {
            text += "<symbol name=\"" + value + "-" + gate + "\">\n";
            for (const std::string& pin : pins)
                text += "<pin name=\"" + pin + "\" x=\"0\" y=\"0\" length=\"short\"/>\n";
            text += "</symbol>\n";
        }
    text += "</symbols>\n<devicesets>\n";
    for (const auto& [value, symbols] : gates) {
        text += "<deviceset name=\"" + value + "\">\n<gates>\n";
        // The symbol attribute must be spelled as the symbol loop spelled the name, for example
        // "74HC04N-C".
        for (const auto& [gate, pins] : symbols)
            text += "<gate name=\"" + gate + "\" symbol=\"" + value + "-" + gate +
                    "\" x=\"0\" y=\"0\"/>\n";
        text += "</gates>\n<devices><device name=\"\" package=\"DIL\"/></devices>\n"
                "</deviceset>\n";
    }
    text += "</devicesets>\n</library>\n</libraries>\n<parts>\n";
    for (const auto& [reference, part] : parts)
        text += "<part name=\"" + reference + "\" library=\"lib\" deviceset=\"" + part.value +
                "\" device=\"\" value=\"" + part.value + "\"/>\n";
    text += "</parts>\n<sheets><sheet><nets>\n";
    for (const auto& [name, pins] : nets) {
        text += "<net name=\"" + name + "\" class=\"0\">\n<segment>\n";
        for (const auto& [reference, entry] : pins) {
            const auto [gate, pin] = GateAndPin(entry);
            text += "<pinref part=\"" + reference + "\" gate=\"" + gate + "\" pin=\"" + pin +
                    "\"/>\n";
        }
        text += "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0.1524\" layer=\"91\"/>\n"
                "</segment>\n</net>\n";
    }
    return text + "</nets></sheet></sheets>\n</schematic></drawing></eagle>\n";
}

std::string Written(const Board& board, DesignFormat format)
{
    switch (format) {
    case DesignFormat::KicadNetlist: return board.KicadNetlist();
    case DesignFormat::OldKicadNetlist: return board.OldKicadNetlist();
    case DesignFormat::KicadBoard: return board.KicadBoard();
    case DesignFormat::Eagle: return board.EagleSchematic();
    }
    // Reached when format holds a value outside the enumerators; the result is then an empty text.
    return {};
}

std::vector<std::string> Names(const std::string& prefix, int from, int to)
{
    std::vector<std::string> names;
    // Both ends count: Names("A", 0, 14) gives fifteen names, and from above to gives an empty
    // list.
    for (int n = from; n <= to; ++n)
        names.push_back(prefix + std::to_string(n));
    return names;
}

std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& second)
{
    // first is the function's own copy, so appending leaves the caller's list unchanged.
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace ravelpin::testing
