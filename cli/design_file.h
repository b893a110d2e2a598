#pragma once

#include "netlist.h"

#include <string>
#include <string_view>

namespace ravelpin::cli {

// Reads a KiCad netlist (.net, old or new export), a KiCad board
// (.kicad_pcb) or an Eagle schematic (.sch), told apart by content. Throws
// InputRefusal for anything else or a malformed file.
Netlist ReadDesign(const std::string& file, std::string_view text);

} // namespace ravelpin::cli
