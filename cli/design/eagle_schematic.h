#pragma once

#include "netlist.h"

#include <string>

namespace ravelpin::cli {

// An Eagle schematic (XML): its <part>s, and its <net>s, whose segments'
// <pinref part gate pin> name the pins they join; nets of one name on
// several sheets are one net. A pin is numbered by its name, with its gate
// when the part has several. The text is let go once read, before the
// netlist is built. Throws InputRefusal for a malformed tag.
Netlist EagleSchematic(std::string text);

} // namespace ravelpin::cli
