#pragma once

#include "cli/cli_options.h"

#include "remap/exception.h"
#include "remap/wiring/board_wiring.h"

#include <string>

namespace ravelpin::cli {

// The wiring --wiring's file gives, or else --capacity, --address and
// --data: of a 16-bit bus for sixteen data lines, a pair or a word-wide part.
// Throws UsageError without a capacity or for lists of the wrong length, and
// InputRefusal naming the wiring file at fault.
BusWiring WiringOfOptions(const Options& options);

// A wiring refused for a conversion, naming the file it was read from
// (--from-netlist or --wiring), if any.
InputRefusal WiringRefusal(const Options& options, const std::string& refusal);

// The order of the image's words on a 16-bit bus. Throws UsageError when
// none is given: a guess would burn a dead board.
ByteOrder ImageByteOrder(const Options& options);

// Refuses a part number that cannot sit on a 16-bit bus as asked: an 8-bit
// part without --pair, a 16-bit part with it. Throws UsageError.
void CheckBusPart(const Options& options);

// Writes a wiring file's text to path, or "-" for standard output, in place
// once complete.
void WriteWiringText(const std::string& path, const std::string& text,
                     NamedPipes pipes = NamedPipes::Refused);

} // namespace ravelpin::cli
