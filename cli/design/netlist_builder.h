#pragma once

#include "netlist.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace ravelpin::cli {

// A part's pin names by number, as its library declares them.
using PinNames = std::map<std::string, std::string>;

// Gathers a design's parts, pins and connections in the order a reader meets
// them, and gives the netlist with each part's pins sorted by number, each
// number once, and each pin knowing its net. Nothing is kept per connection
// beyond the pin it adds, so memory grows with the design at a few dozen
// bytes a pin.
class NetlistBuilder {
public:
    // A part the design declares. Two parts of one reference (often "U?",
    // not yet annotated) cannot be told apart on a net: the second is
    // refused.
    void AddPart(const std::string& reference, const std::string& value);

    // The pins the part's library declares, named so whatever the nets'
    // entries call them. The names are read when the netlist is finished.
    void DeclarePins(const std::string& reference, const PinNames* names);

    // A new net.
    uint32_t AddNet(std::string name);
    // The net of that name, added the first time it is asked for.
    uint32_t NetNamed(const std::string& name);

    // A pin on a net, or on none (kNoNet), named as the net's entry names it
    // when its library does not. A part met only here is added.
    void Connect(uint32_t net, const std::string& reference, std::string_view number,
                 std::string_view name, std::string_view unit = {});

    // The netlist, each net's nodes in the order of their parts' references
    // and pin numbers.
    Netlist Finish();

private:
    Part& PartOf(const std::string& reference);
    std::string_view Kept(std::string_view text);
    void Merge(Part& part, const PinNames* declared);

    Netlist netlist_;
    std::unordered_set<const Part*> added_;
    std::unordered_map<const Part*, const PinNames*> declared_;
    std::unordered_map<std::string, uint32_t> netNamed_;
};

} // namespace ravelpin::cli
