#pragma once

#include "netlist.h"

#include <string>

namespace ravelpin::cli {

// Each reader lets the text go once it has read it, before it builds the
// netlist, so that the two are never held at once.

// A KiCad netlist export, (export ...): pin names from each node's
// pinfunction, or, in older exports, from the pins of the part's libpart
// (found by its name or one of its aliases).
Netlist KicadNetlist(std::string text);

// A KiCad board, (kicad_pcb ...): each footprint's pads with their net and
// pinfunction.
Netlist KicadBoard(std::string text);

} // namespace ravelpin::cli
