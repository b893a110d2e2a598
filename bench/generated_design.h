/*
 * Writes a synthetic circuit design to a file in one of four text formats, all from within the
 * constructor. Two walkers hold the circuit itself: Parts hands out components with their pin
 * names, Nets hands out nets with their nodes. The netlist and Eagle writers are callbacks on
 * both, while the board writer uses Parts alone and rebuilds each pad's net name, so these must
 * stay in step. The resistors are generated as they are written, so memory use does not grow with
 * the size asked for.
 */
#pragma once

// Large designs written straight to a file, a line at a time: a 27C512
// (U1) wired pin for pin to a microcontroller (U2), a connector (J1) of
// thousands of pins all on GND, and as many resistors as it takes to reach
// the size asked for, in pairs on nets of their own.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace ravelpin::bench {

// The order matters: an enumerator's value indexes kPairBytes in the constructor, so a new format
// needs its entry there at the same position as well as a case in the switch.
enum class DesignFormat { KicadNetlist, OldKicadNetlist, KicadBoard, Eagle };

class GeneratedDesign {
public:
    // Construction does all the work. The stream may still buffer the tail of the text when this
    // returns, so a reader must wait until the object is destroyed, which flushes and closes the
    // file.
    GeneratedDesign(DesignFormat format, const std::string& path, size_t bytes)
        : format_(format), out_(path, std::ios::binary)
    {
        for (int k = 0; k < 16; ++k)
            lines_.push_back("A" + std::to_string(k));
        for (int j = 0; j < 8; ++j)
            lines_.push_back("D" + std::to_string(j));
        // The resistors' share of the text, a pair at a time, in each format.
        constexpr size_t kPairBytes[] = {583, 391, 689, 590};
        // Integer division drops a partial pair, and the fixed parts come on top. For 10,000,000
        // bytes as KicadNetlist, 10,000,000 / 583 gives 17,152 pairs, hence 34,304 resistors. This
        // must be set before a writer runs, since both walkers read it.
        pairs_ = bytes / kPairBytes[static_cast<int>(format)];
        switch (format) {
        case DesignFormat::KicadNetlist:
        case DesignFormat::OldKicadNetlist: Netlist(); break;
        case DesignFormat::KicadBoard: Board(); break;
        case DesignFormat::Eagle: Eagle(); break;
        }
    }

private:
    static constexpr int kConnectorPins = 8000;

    struct Node {
        std::string reference;
        std::string number;
        std::string name;
    };

    // Every net: name and nodes, handed one at a time.
    template <class Visit> void Nets(Visit&& visit) const
    {
        // The position in lines_ fixes the pin: i = 0 puts A0 on pin 1 and i = 16 puts D0 on pin
        // 17, on both chips alike.
        for (size_t i = 0; i < lines_.size(); ++i) {
            const std::string number = std::to_string(i + 1);
            visit("/" + lines_[i],
                  std::vector<Node>{{"U1", number, lines_[i]}, {"U2", number, lines_[i]}});
        }
        std::vector<Node> ground;
        for (int n = 1; n <= kConnectorPins; ++n)
            ground.push_back({"J1", std::to_string(n), "GND"});
        visit("GND", ground);
        for (size_t p = 0; p < pairs_; ++p)
            for (const char* pad : {"1", "2"})
                visit("Net-(R" + std::to_string(2 * p + 1) + "-Pad" + pad + ")",
                      std::vector<Node>{{"R" + std::to_string(2 * p + 1), pad, "~"},
                                        {"R" + std::to_string(2 * p + 2), pad, "~"}});
    }

    template <class Visit> void Parts(Visit&& visit) const
    {
        std::vector<std::string> pins = lines_;
        visit("U1", "27C512", pins);
        visit("U2", "Z80", pins);
        visit("J1", "Conn", std::vector<std::string>(kConnectorPins, "GND"));
        for (size_t r = 1; r <= 2 * pairs_; ++r)
            visit("R" + std::to_string(r), "10k", std::vector<std::string>{"~", "~"});
    }

    void Netlist()
    {
        const bool old = format_ == DesignFormat::OldKicadNetlist;
        const auto q = [&](const std::string& text) { return old ? text : "\"" + text + "\""; };
        out_ << "(export (version " << q(old ? "D" : "E") << ")\n  (components\n";
        Parts([&](const std::string& reference, const std::string& value,
                  const std::vector<std::string>&) {
            out_ << "    (comp (ref " << q(reference) << ") (value " << q(value)
                 << ") (libsource (lib " << q("lib") << ") (part " << q(value) << ")))\n";
        });
        out_ << "  )\n";
        // The older form puts no pin name on a net's node, so the names come from this section,
        // which components refer to by the same lib and part names.
        if (old) {
            out_ << "  (libparts\n";
            Parts([&, seen = std::vector<std::string>()](
                      const std::string&, const std::string& value,
                      const std::vector<std::string>& pins) mutable {
                // One libpart per value is enough. The resistors share 10k, so the list never
                // passes four entries and the linear search stays cheap for thousands of parts.
                if (std::find(seen.begin(), seen.end(), value) != seen.end())
                    return;
                seen.push_back(value);
                out_ << "    (libpart (lib lib) (part " << value << ")\n      (pins\n";
                for (size_t n = 0; n < pins.size(); ++n)
                    out_ << "        (pin (num " << n + 1 << ") (name " << pins[n]
                         << ") (type passive))\n";
                out_ << "      ))\n";
            });
            out_ << "  )\n";
        }
        out_ << "  (nets\n";
        int code = 1;
        Nets([&](const std::string& name, const std::vector<Node>& nodes) {
            out_ << "    (net (code " << q(std::to_string(code++)) << ") (name " << q(name)
                 << ")\n";
            for (const Node& node : nodes) {
                out_ << "      (node (ref " << q(node.reference) << ") (pin " << q(node.number);
                // One parenthesis is open at the end either way, the pin's in the older form and
                // the pintype's in the newer; the text written next closes it and the node.
                if (!old)
                    out_ << ") (pinfunction \"" << node.name << "\") (pintype \"passive\"";
                out_ << "))\n";
            }
            out_ << "    )\n";
        });
        out_ << "  )\n)\n";
    }

    void Board()
    {
        out_ << "(kicad_pcb (version 20221018) (generator pcbnew)\n";
        Parts([&](const std::string& reference, const std::string& value,
                  const std::vector<std::string>& pins) {
            out_ << "  (footprint \"Lib:Part\" (layer \"F.Cu\")\n    (property \"Reference\" \""
                 << reference << "\")\n    (property \"Value\" \"" << value << "\")\n";
            for (size_t n = 0; n < pins.size(); ++n) {
                // Integer division sends both resistors of a pair to the odd number that Nets
                // uses: R3 gives 2 / 2 * 2 + 1 = 3 and R4 gives 3 / 2 * 2 + 1 = 3, so their first
                // pads share Net-(R3-Pad1).
                std::string net =
                    reference.starts_with("R")
                        ? "Net-(R" +
                              std::to_string((std::stoul(reference.substr(1)) - 1) / 2 * 2 + 1) +
                              "-Pad" + std::to_string(n + 1) + ")"
                    : reference == "J1" ? "GND"
                                        : "/" + pins[n];
                out_ << "    (pad \"" << n + 1
                     << "\" thru_hole oval (at 0 0) (size 1.6 1.6) (layers \"*.Cu\") (net 1 \""
                     << net << "\") (pinfunction \"" << pins[n] << "\"))\n";
            }
            out_ << "  )\n";
        });
        out_ << ")\n";
    }

    void Eagle()
    {
        out_ << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<eagle version=\"9.6.2\"><drawing>"
                "<schematic>\n<parts>\n";
        Parts([&](const std::string& reference, const std::string& value,
                  const std::vector<std::string>&) {
            out_ << "<part name=\"" << reference << "\" library=\"lib\" deviceset=\"" << value
                 << "\" device=\"\" value=\"" << value << "\"/>\n";
        });
        out_ << "</parts>\n<sheets><sheet><nets>\n";
        Nets([&](const std::string& name, const std::vector<Node>& nodes) {
            out_ << "<net name=\"" << name << "\" class=\"0\">\n<segment>\n";
            // The chips' pins go by name, but J1's are all GND and a resistor's are both ~, so
            // those parts use the pin number to keep their pins distinct.
            for (const Node& node : nodes)
                out_ << "<pinref part=\"" << node.reference << "\" gate=\"G$1\" pin=\""
                     << (node.reference == "J1" || node.reference.starts_with("R") ? node.number
                                                                                   : node.name)
                     << "\"/>\n";
            out_ << "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0.1524\" layer=\"91\"/>\n"
                    "</segment>\n</net>\n";
        });
        out_ << "</nets></sheet></sheets>\n</schematic></drawing></eagle>\n";
    }

    DesignFormat format_;
    std::ofstream out_;
    std::vector<std::string> lines_;
    size_t pairs_ = 0;
};

} // namespace ravelpin::bench
