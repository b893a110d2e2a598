#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace ravelpin::cli {

inline constexpr uint32_t kNoNet = UINT32_MAX;

// A pin of a part: its number on the package ("10"; for a schematic without
// numbers, the pin's name with its gate), its name ("A0", "~{OE}"), the
// gate or unit it belongs to, where a part has several alike, and the net it
// is on. A sound design puts a pin on one net; a damaged one may give it a
// second, kept so that it can be named. The texts are the netlist's, each
// kept once however many pins share it.
struct PartPin {
    std::string_view number;
    std::string_view name;
    std::string_view unit;
    uint32_t net = kNoNet;
    uint32_t otherNet = kNoNet;
};

// A part of a design: its reference ("U2"), its value ("27C256") and its
// pins, in the order of their numbers, each number once.
struct Part {
    std::string reference;
    std::string value;
    std::vector<PartPin> pins;
};

// A pin on a net.
struct NetNode {
    const Part* part;
    uint32_t pin; // in part->pins
};

struct Net {
    std::string name;
    std::vector<NetNode> nodes;
};

// What a design file says of its parts and their connections. Its nodes
// point into its parts: it moves, but is never copied.
struct Netlist {
    std::string file; // named in every refusal
    std::map<std::string, Part> parts;
    std::vector<Net> nets;
    std::unordered_set<std::string> texts; // what the pins' texts view

    Netlist() = default;
    Netlist(const Netlist&) = delete;
    Netlist& operator=(const Netlist&) = delete;
    Netlist(Netlist&&) = default;
    Netlist& operator=(Netlist&&) = default;
};

} // namespace ravelpin::cli
