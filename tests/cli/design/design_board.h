#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ravelpin::testing {

// A small board, written out in each design format the CLI reads.
struct Board {
    struct Part {
        std::string value;
        std::vector<std::pair<std::string, std::string>> pins; // number, name
    };
    std::map<std::string, Part> parts;
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>
        nets; // name, (reference, pin name)

    void Add(const std::string& reference, const std::string& value,
             const std::vector<std::string>& pinNames);
    void Connect(const std::string& net,
                 const std::vector<std::pair<std::string, std::string>>& pins);
    std::string Number(const std::string& reference, const std::string& name) const;

    std::string KicadNetlist() const;    // current export, names in each node
    std::string OldKicadNetlist() const; // names in libparts, found through an alias
    std::string KicadBoard() const;
    std::string EagleSchematic() const;
};

// Pin names prefix + from ... prefix + to ("A0" ... "A14"), and two lists
// one after the other.
std::vector<std::string> Names(const std::string& prefix, int from, int to);
std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& second);

enum class DesignFormat { KicadNetlist, OldKicadNetlist, KicadBoard, Eagle };
inline constexpr DesignFormat kDesignFormats[] = {DesignFormat::KicadNetlist,
                                                  DesignFormat::OldKicadNetlist,
                                                  DesignFormat::KicadBoard, DesignFormat::Eagle};
std::string Written(const Board& board, DesignFormat format);

} // namespace ravelpin::testing
