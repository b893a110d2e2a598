#pragma once

#include "netlist.h"
#include "s_expression.h"

namespace ravelpin::cli {

// A KiCad netlist export, (export ...): pin names from each node's
// pinfunction, or, in older exports, from the pins of the part's libpart
// (found by its name or one of its aliases).
Netlist KicadNetlist(const SExpression& design);

// A KiCad board, (kicad_pcb ...): each footprint's pads with their net and
// pinfunction.
Netlist KicadBoard(const SExpression& design);

} // namespace ravelpin::cli
