#include "eagle_schematic.h"

#include "netlist_builder.h"

#include "remap/exception.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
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
    std::string plain(text.substr(0, text.find('&')));
    for (size_t i = plain.size(); i < text.size();) {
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
        tag.name = body.substr(0, i == 0 && body[0] == '/' ? body.find_first_of(" \t\r\n>") : i);
        if (body[0] == '/') {
            visit(tag);
            continue;
        }
        while (i < body.size()) {
            const size_t equals = body.find('=', i);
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
        if (body.back() == '/')
            visit(Tag{"/" + tag.name, {}});
    }
}

// What the schematic's own libraries say of a part: the gates of its device
// set and the pins of each gate's symbol, so that pins on no net are known
// too (a memory's top address pins left floating must not shrink it).
class Libraries {
public:
    // Called with every tag of the first reading.
    void See(const Tag& tag, const std::function<std::string(const char*)>& attribute)
    {
        if (tag.name == "library") {
            library_ = attribute("name") + '\n' + attribute("urn");
        } else if (tag.name == "/library") {
            library_.reset();
        } else if (!library_) {
            return;
        } else if (tag.name == "symbol") {
            symbol_ = &symbols_[{*library_, attribute("name")}];
        } else if (tag.name == "/symbol") {
            symbol_ = nullptr;
        } else if (tag.name == "pin" && symbol_) {
            symbol_->push_back(attribute("name"));
        } else if (tag.name == "deviceset") {
            deviceset_ = &devicesets_[{*library_, attribute("name")}];
        } else if (tag.name == "/deviceset") {
            deviceset_ = nullptr;
        } else if (tag.name == "gate" && deviceset_) {
            deviceset_->emplace_back(attribute("name"), attribute("symbol"));
        }
    }

    // The gates of a part's device set, or none when the schematic does not
    // hold its library.
    const std::vector<std::pair<std::string, std::string>>* Gates(const std::string& library,
                                                                  const std::string& deviceset)
    {
        const auto found = devicesets_.find({library, deviceset});
        return found == devicesets_.end() ? nullptr : &found->second;
    }

    // The pins of a device set, keyed as the nets name them.
    const PinNames& Pins(const std::string& library, const std::string& deviceset, bool gated)
    {
        const auto [at, added] = pins_.try_emplace({library, deviceset, gated});
        if (added)
            for (const auto& [gate, symbol] : *Gates(library, deviceset)) {
                const auto found = symbols_.find({library, symbol});
                if (found != symbols_.end())
                    for (const std::string& pin : found->second)
                        at->second.emplace(gated ? gate + "." + pin : pin, pin);
            }
        return at->second;
    }

private:
    using Name = std::pair<std::string, std::string>; // library, name
    std::optional<std::string> library_;
    std::vector<std::string>* symbol_ = nullptr;
    std::vector<std::pair<std::string, std::string>>* deviceset_ = nullptr;
    std::map<Name, std::vector<std::string>> symbols_;
    std::map<Name, std::vector<std::pair<std::string, std::string>>> devicesets_;
    std::map<std::tuple<std::string, std::string, bool>, PinNames> pins_;
};

// A tag's attribute, empty when it has none.
std::function<std::string(const char*)> AttributeOf(const Tag& tag)
{
    return [&tag](const char* name) {
        const auto found = tag.attributes.find(name);
        return found == tag.attributes.end() ? std::string() : found->second;
    };
}

} // namespace

Netlist EagleSchematic(std::string text)
{
    // Eagle names the gate of a one-gate device G$1; lettered gates are the
    // units of a multi-gate part, such as the six of a 74HC04. A part's
    // gates come from its library in the schematic or, without one, from
    // the nets, known only once every net has been read: the text is read
    // twice rather than held as tags.
    Libraries libraries;
    std::map<std::string, std::set<std::string>> netGates; // part → gates on nets
    bool inNet = false;
    ForEachTag(text, [&](const Tag& tag) {
        libraries.See(tag, AttributeOf(tag));
        if (tag.name == "net" || tag.name == "/net")
            inNet = tag.name == "net";
        else if (tag.name == "pinref" && inNet && tag.attributes.contains("part"))
            netGates[tag.attributes.at("part")].insert(
                tag.attributes.contains("gate") ? tag.attributes.at("gate") : "");
    });
    NetlistBuilder builder;
    std::map<std::string, bool> severalGates; // part → its pins are named by gate
    std::optional<uint32_t> net;
    std::string netName;
    ForEachTag(text, [&](const Tag& tag) {
        const auto attribute = AttributeOf(tag);
        if (tag.name == "part") {
            const std::string reference = attribute("name");
            const std::string value = attribute("value");
            builder.AddPart(reference,
                            value.empty() ? attribute("deviceset") + attribute("device") : value);
            const std::string library = attribute("library") + '\n' + attribute("library_urn");
            if (const auto* gates = libraries.Gates(library, attribute("deviceset"))) {
                const bool several = gates->size() > 1 ||
                                     (gates->size() == 1 && !gates->front().first.starts_with("G$"));
                severalGates[reference] = several;
                builder.DeclarePins(reference,
                                    &libraries.Pins(library, attribute("deviceset"), several));
            }
        } else if (tag.name == "net") {
            netName = attribute("name");
            net = builder.NetNamed(netName);
        } else if (tag.name == "/net") {
            net.reset();
        } else if (tag.name == "pinref" && net) {
            const auto required = [&](const char* name) {
                const std::string found = attribute(name);
                if (found.empty())
                    throw InputRefusal("<pinref> sans attribut « " + std::string(name) +
                                       " » dans le signal « " + netName + " »");
                return found;
            };
            const std::string reference = required("part");
            const std::string gate = required("gate");
            const std::string name = required("pin");
            const auto known = severalGates.find(reference);
            const bool gated = known != severalGates.end()
                                   ? known->second
                                   : netGates[reference].size() > 1 || !gate.starts_with("G$");
            builder.Connect(*net, reference, gated ? gate + "." + name : name, name,
                            gated ? gate : "");
        }
    });
    std::string().swap(text);
    return builder.Finish();
}

} // namespace ravelpin::cli
