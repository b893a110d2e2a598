/*
 * Picks the reader for a design from the start of its text, not from its name, and sets the file
 * name on the netlist it returns.
 */
#include "design_file.h"

#include "eagle_schematic.h"
#include "kicad_design.h"
#include "s_expression.h"

#include "remap/exception.h"

#include <algorithm>
#include <utility>

namespace ravelpin::cli {

Netlist ReadDesign(const std::string& file, std::string text)
{
    // Drops leading blanks and the bytes of a UTF-8 byte order mark, which would defeat the tests
    // below. In a text of nothing else the search gives npos, which min turns into the full
    // length.
    text.erase(0, std::min(text.find_first_not_of(" \t\r\n\xEF\xBB\xBF"), text.size()));
    Netlist netlist;
    if (text.starts_with("(")) {
        const std::string head = SExpressionHead(text);
        if (head == "export")
            netlist = KicadNetlist(std::move(text));
        else if (head == "kicad_pcb")
            netlist = KicadBoard(std::move(text));
        else
            throw InputRefusal("ni netlist ni circuit KiCad : « (" + head + " »");
    } else if (text.starts_with("<") && text.find("<eagle") != std::string::npos) {
        netlist = EagleSchematic(std::move(text));
    } else {
        throw InputRefusal("ni netlist KiCad (.net), ni circuit KiCad (.kicad_pcb), ni schéma "
                           "Eagle (.sch)");
    }
    netlist.file = file;
    return netlist;
}

} // namespace ravelpin::cli
