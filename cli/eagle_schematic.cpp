/*
 * Turns an Eagle schematic into a netlist with a small tag scanner instead of a full XML parser.
 * ForEachTag reports tags in document order, and the callback keeps the current net so that each
 * pinref is stored with the net around it. Pin references are resolved in a second pass, because
 * how a pin is numbered depends on how many gates of its part appear in the whole text. Parts and
 * pins are completed there too.
 */
#include "eagle_schematic.h"

#include "remap/exception.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace ravelpin::cli {

namespace {

struct Tag {
    std::string name; // "/net" for a closing tag
    std::map<std::string, std::string> attributes;
};

std::string Unescaped(std::string_view text)
{
    static const std::pair<std::string_view, char> kEntities[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}};
    std::string plain;
    // One pass from left to right, never rereading what it produced: "&amp;lt;" gives "&lt;" and
    // not "<". Entities outside the table stay as written.
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [entity, character] : kEntities)
            if (text.substr(i, entity.size()) == entity) {
                plain += character;
                i += entity.size();
                replaced = true;
                break;
            }
        if (!replaced)
            plain += text[i++];
    }
    return plain;
}

// The tags of an XML text, in order; comments, declarations and text are
// passed over.
template <class Visit> void ForEachTag(std::string_view text, Visit&& visit)
{
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        if (text.substr(at, 4) == "<!--") {
            const size_t end = text.find("-->", at);
            if (end == std::string_view::npos)
                throw InputRefusal("commentaire XML non fermé");
            at = end + 3;
            continue;
        }
        // A > inside quotes does not end the tag, as in value=">NAME". Only the quote character
        // that opened a value closes it, so the other kind may appear within.
        size_t end = at + 1;
        char quote = 0;
        for (; end < text.size() && (quote || text[end] != '>'); ++end)
            if (text[end] == '"' || text[end] == '\'')
                quote = quote == text[end] ? 0 : quote ? quote : text[end];
        if (end >= text.size())
            throw InputRefusal("balise XML non fermée");
        const std::string_view body = text.substr(at + 1, end - at - 1);
        at = end + 1;
        if (body.empty() || body[0] == '?' || body[0] == '!')
            continue;
        Tag tag;
        size_t i = 0;
        while (i < body.size() && body[i] != ' ' && body[i] != '\t' && body[i] != '\n' &&
               body[i] != '\r' && body[i] != '/')
            ++i;
        // A closing tag stops the loop above at i = 0, so its name is cut at the first blank
        // instead and keeps its slash.
        tag.name = body.substr(0, i == 0 && body[0] == '/' ? body.find_first_of(" \t\r\n>") : i);
        if (body[0] == '/') {
            visit(tag);
            continue;
        }
        while (i < body.size()) {
            const size_t equals = body.find('=', i);
            // With no equals sign left, only blanks or the slash of a self-closing tag remain.
            if (equals == std::string_view::npos)
                break;
            size_t nameStart = i;
            while (nameStart < equals && (body[nameStart] == ' ' || body[nameStart] == '\t' ||
                                          body[nameStart] == '\n' || body[nameStart] == '\r'))
                ++nameStart;
            const size_t open = equals + 1;
            if (open >= body.size() || (body[open] != '"' && body[open] != '\''))
                throw InputRefusal("attribut XML sans guillemets dans <" + tag.name + ">");
            const size_t close = body.find(body[open], open + 1);
            if (close == std::string_view::npos)
                throw InputRefusal("attribut XML non fermé dans <" + tag.name + ">");
            tag.attributes[std::string(body.substr(nameStart, equals - nameStart))] =
                Unescaped(body.substr(open + 1, close - open - 1));
            i = close + 1;
        }
        visit(tag);
        // A self-closing tag is reported as an opening and a closing one, so an empty net element
        // also resets the current net.
        if (body.back() == '/')
            visit(Tag{"/" + tag.name, {}});
    }
}

} // namespace

Netlist EagleSchematic(std::string_view text)
{
    Netlist netlist;
    // Nets are merged by name, so a net drawn in several places, such as on two sheets, collects
    // its nodes under one index.
    std::map<std::string, size_t> netIndex;
    std::map<std::string, std::map<std::string, bool>> gates; // part → gates seen
    std::vector<std::pair<size_t, Tag>> pinrefs;
    // SIZE_MAX means outside any net; pinrefs met there are ignored.
    size_t current = SIZE_MAX;
    ForEachTag(text, [&](const Tag& tag) {
        const auto attribute = [&](const char* name) {
            const auto found = tag.attributes.find(name);
            return found == tag.attributes.end() ? std::string() : found->second;
        };
        if (tag.name == "part") {
            Part& part = netlist.parts[attribute("name")];
            part.reference = attribute("name");
            // A part without a value is described by its device: "74HC04" and "N" give "74HC04N".
            part.value = attribute("value").empty() ? attribute("deviceset") + attribute("device")
                                                    : attribute("value");
        } else if (tag.name == "net") {
            const auto [at, added] = netIndex.try_emplace(attribute("name"), netlist.nets.size());
            if (added)
                netlist.nets.push_back({attribute("name"), {}});
            current = at->second;
        } else if (tag.name == "/net") {
            current = SIZE_MAX;
        } else if (tag.name == "pinref" && current != SIZE_MAX) {
            // The inner map serves as a set whose size is the number of gates; its values are not
            // read.
            gates[attribute("part")][attribute("gate")] = true; // checked below
            pinrefs.emplace_back(current, tag);
        }
    });
    std::set<std::pair<std::string, std::string>> known; // part, pin
    for (const auto& pinref : pinrefs) {
        const size_t net = pinref.first;
        const Tag& tag = pinref.second;
        // Stricter than the lookup in the first pass: an absent or empty attribute is refused,
        // since it would produce a node naming no real pin.
        const auto attribute = [&](const char* name) {
            const auto found = tag.attributes.find(name);
            if (found == tag.attributes.end() || found->second.empty())
                throw InputRefusal("<pinref> sans attribut « " + std::string(name) +
                                   " » dans le signal « " + netlist.nets[net].name + " »");
            return found->second;
        };
        const std::string reference = attribute("part");
        const std::string gate = attribute("gate");
        const std::string name = attribute("pin");
        // Eagle names the gate of a one-gate device G$1; lettered gates are
        // the units of a multi-gate part, such as the six of a 74HC04.
        const bool gated = gates[reference].size() > 1 || !gate.starts_with("G$");
        const std::string number = gated ? gate + "." + name : name;
        // Creates the part if no part tag declared it, leaving its value empty.
        Part& part = netlist.parts[reference];
        part.reference = reference;
        // A pin is listed once in its part however often it is referenced, but each reference adds
        // a node. A pin on two nets therefore shows up in both.
        if (known.insert({reference, number}).second)
            part.pins.push_back({number, name, gated ? gate : ""});
        netlist.nets[net].nodes.push_back({reference, number});
    }
    return netlist;
}

} // namespace ravelpin::cli
