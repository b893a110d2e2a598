#pragma once

#include <map>
#include <string>
#include <vector>

namespace ravelpin::cli {

// A pin of a part: its number on the package ("10"; for a schematic without
// numbers, the pin's name with its gate), its name ("A0", "~{OE}") and the
// gate or unit it belongs to, where a part has several alike.
struct PartPin {
    std::string number;
    std::string name;
    std::string unit;
};

// A part of a design: its reference ("U2"), its value ("27C256") and its
// pins.
struct Part {
    std::string reference;
    std::string value;
    std::vector<PartPin> pins;
};

// A pin on a net, by part reference and pin number.
struct NetNode {
    std::string reference;
    std::string pin;
};

struct Net {
    std::string name;
    std::vector<NetNode> nodes;
};

// What a design file says of its parts and their connections.
struct Netlist {
    std::string file; // named in every refusal
    std::map<std::string, Part> parts;
    std::vector<Net> nets;
};

} // namespace ravelpin::cli
