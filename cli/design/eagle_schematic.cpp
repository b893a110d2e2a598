#include "eagle_schematic.h"

#include "netlist_builder.h"

#include "remap/exception.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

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

} // namespace

Netlist EagleSchematic(std::string text)
{
    // Eagle names the gate of a one-gate device G$1; lettered gates are the
    // units of a multi-gate part, such as the six of a 74HC04. Whether a part
    // has several is known only once every net has been read, so the text is
    // read twice rather than held as tags.
    std::map<std::string, std::set<std::string>> gates; // part → gates on nets
    bool inNet = false;
    ForEachTag(text, [&](const Tag& tag) {
        if (tag.name == "net" || tag.name == "/net")
            inNet = tag.name == "net";
        else if (tag.name == "pinref" && inNet && tag.attributes.contains("part"))
            gates[tag.attributes.at("part")].insert(
                tag.attributes.contains("gate") ? tag.attributes.at("gate") : "");
    });
    NetlistBuilder builder;
    std::optional<uint32_t> net;
    std::string netName;
    ForEachTag(text, [&](const Tag& tag) {
        const auto attribute = [&](const char* name) {
            const auto found = tag.attributes.find(name);
            return found == tag.attributes.end() ? std::string() : found->second;
        };
        if (tag.name == "part") {
            const std::string value = attribute("value");
            builder.AddPart(attribute("name"),
                            value.empty() ? attribute("deviceset") + attribute("device") : value);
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
            const bool gated = gates[reference].size() > 1 || !gate.starts_with("G$");
            builder.Connect(*net, reference, gated ? gate + "." + name : name, name,
                            gated ? gate : "");
        }
    });
    std::string().swap(text);
    return builder.Finish();
}

} // namespace ravelpin::cli
