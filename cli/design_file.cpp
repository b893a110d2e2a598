/*
 * Recognises a design by its first characters and hands the text to the matching reader.
 * Parenthesised text is parsed once, then sorted by its head word.
 */
#include "design_file.h"

#include "eagle_schematic.h"
#include "kicad_design.h"
#include "s_expression.h"

#include "remap/exception.h"

namespace ravelpin::cli {

Netlist ReadDesign(const std::string& file, std::string_view text)
{
    // Leading blanks and byte order mark bytes are skipped. Text with nothing else becomes empty
    // and ends in the last refusal.
    const size_t start = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    const std::string_view content = start == std::string_view::npos ? "" : text.substr(start);
    Netlist netlist;
    if (content.starts_with("(")) {
        const SExpression design = ParseSExpression(content);
        if (design.Head() == "export")
            netlist = KicadNetlist(design);
        else if (design.Head() == "kicad_pcb")
            netlist = KicadBoard(design);
        else
            throw InputRefusal("ni netlist ni circuit KiCad : « (" + design.Head() + " »");
    } else if (content.starts_with("<") && content.find("<eagle") != std::string_view::npos) {
        netlist = EagleSchematic(content);
    } else {
        throw InputRefusal("ni netlist KiCad (.net), ni circuit KiCad (.kicad_pcb), ni schéma "
                           "Eagle (.sch)");
    }
    // Set last, because the readers receive only the text and their result replaces the whole
    // netlist.
    netlist.file = file;
    return netlist;
}

} // namespace ravelpin::cli
