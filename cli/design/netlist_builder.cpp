/*
 * Gathers parts, nets and pin connections in whatever order a reader meets them, then joins them
 * into a Netlist. Until Finish, a part's pins are a raw list with one entry per connection, and
 * nets have no nodes. Finish merges each part's list with its declared pins and only then fills
 * the nets, since a node holds a pin's final index. Parts are referred to by address throughout,
 * which holds because a std::map does not move its elements.
 */
#include "netlist_builder.h"

#include "remap/exception.h"

#include <algorithm>

namespace ravelpin::cli {

Part& NetlistBuilder::PartOf(const std::string& reference)
{
    Part& part = netlist_.parts[reference];
    part.reference = reference;
    return part;
}

void NetlistBuilder::AddPart(const std::string& reference, const std::string& value)
{
    Part& part = PartOf(reference);
    // Finding the part in the map would not prove a duplicate, since Connect or DeclarePins may
    // have created it first. Only a second AddPart is refused.
    if (!added_.insert(&part).second)
        throw InputRefusal("deux composants portent la référence « " + reference +
                           " » : annotez le schéma");
    part.value = value;
}

void NetlistBuilder::DeclarePins(const std::string& reference, const PinNames* names)
{
    // Only the pointer is kept, so the caller's map must outlive Finish.
    declared_[&PartOf(reference)] = names;
}

uint32_t NetlistBuilder::AddNet(std::string name)
{
    // Appends even when the name is already in use; NetNamed is the one that shares a net between
    // equal names.
    netlist_.nets.push_back({std::move(name), {}});
    return static_cast<uint32_t>(netlist_.nets.size() - 1);
}

uint32_t NetlistBuilder::NetNamed(const std::string& name)
{
    const auto [at, added] = netNamed_.try_emplace(name, 0);
    if (added)
        at->second = AddNet(name);
    return at->second;
}

std::string_view NetlistBuilder::Kept(std::string_view text)
{
    // The elements of an unordered_set stay in place when it rehashes, so views handed out earlier
    // remain valid as texts are added.
    return *netlist_.texts.emplace(text).first;
}

void NetlistBuilder::Connect(uint32_t net, const std::string& reference, std::string_view number,
                             std::string_view name, std::string_view unit)
{
    PartOf(reference).pins.push_back({Kept(number), Kept(name), Kept(unit), net, kNoNet});
}

// The pins as met, with the declared ones, become one pin per number: the
// declared name wins, then the first name met. A pin met on more nets than
// one keeps the first two, for the tracer to refuse naming them; each net it
// is on gets a node.
void NetlistBuilder::Merge(Part& part, const PinNames* declared)
{
    std::vector<PartPin> met = std::move(part.pins);
    // The sort must be stable for the first name and net met to win. Numbers compare as text, "10"
    // before "2", and the walk below needs the declared pins in that same order.
    std::stable_sort(met.begin(), met.end(),
                     [](const PartPin& a, const PartPin& b) { return a.number < b.number; });
    std::vector<PartPin>& pins = part.pins;
    pins.clear();
    const auto addNode = [&](uint32_t net) {
        // The node refers to the last pin pushed, so call this only after that pin is in pins. It
        // stores an index because the vector may still reallocate.
        netlist_.nets[net].nodes.push_back({&part, static_cast<uint32_t>(pins.size() - 1)});
    };
    auto next = declared ? declared->begin() : PinNames::const_iterator();
    const auto end = declared ? declared->end() : PinNames::const_iterator();
    // Walks both sorted lists together. With 1, 2 and 3 declared and 2 met on nets 5 and 7, pins 1
    // and 3 come out on no net, and pin 2 gets net 5, otherNet 7 and a node on each.
    for (size_t n = 0; n < met.size() || next != end;) {
        if (n == met.size() || (next != end && next->first < met[n].number)) {
            pins.push_back({Kept(next->first), Kept(next->second), {}, kNoNet, kNoNet});
            ++next;
            continue;
        }
        pins.push_back({met[n].number, {}, {}, kNoNet, kNoNet});
        PartPin& pin = pins.back();
        if (next != end && next->first == pin.number) {
            pin.name = Kept(next->second);
            ++next;
        }
        for (; n < met.size() && met[n].number == pin.number; ++n) {
            if (pin.name.empty())
                pin.name = met[n].name;
            if (pin.unit.empty())
                pin.unit = met[n].unit;
            const uint32_t net = met[n].net;
            // kNoNet must not reach addNode, where it would index past the nets. A connection
            // repeated on a recorded net adds no second node.
            if (net == kNoNet || net == pin.net || net == pin.otherNet)
                continue;
            if (pin.net == kNoNet)
                pin.net = net;
            else if (pin.otherNet == kNoNet)
                pin.otherNet = net;
            addNode(net);
        }
    }
    pins.shrink_to_fit();
}

Netlist NetlistBuilder::Finish()
{
    for (auto& [reference, part] : netlist_.parts) {
        const auto declared = declared_.find(&part);
        Merge(part, declared == declared_.end() ? nullptr : declared->second);
    }
    // Moving the map and the set keeps their elements where they are, so the nodes' part pointers
    // and the pins' views stay valid. The builder is spent afterwards.
    return std::move(netlist_);
}

} // namespace ravelpin::cli
