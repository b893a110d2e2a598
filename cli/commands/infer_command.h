#pragma once

#include "cli/cli_options.h"

#include <functional>
#include <string>

namespace ravelpin::cli {

// --infer IMAGE READBACK: finds the wiring that turns the image into the
// read-back and writes it as a wiring file (standard output, or
// --write-wiring), with --make-probe also writing a probe image. Returns 0
// when sure; 3 when the wiring is sure to burn the right chip yet the image
// leaves lines interchangeable or the read-back has faulty bytes; 1 when
// stuck pins or faulty bytes leave lines undecided, the best wiring then
// going to standard output only. Throws InputRefusal when no wiring explains
// the read-back.
int InferCommand(const Options& options, const std::function<void(const std::string&)>& notice);

} // namespace ravelpin::cli
