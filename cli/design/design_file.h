#pragma once

#include "netlist.h"

#include <string>

namespace ravelpin::cli {

// Reads a KiCad netlist (.net, old or new export), a KiCad board
// (.kicad_pcb) or an Eagle schematic (.sch), told apart by content. Throws
// InputRefusal for anything else or a malformed file. The text is let go
// once read.
Netlist ReadDesign(const std::string& file, std::string text);

} // namespace ravelpin::cli
