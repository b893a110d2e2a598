#pragma once

#include "cli/cli_options.h"

#include "remap/wiring/word_wiring.h"

#include <functional>
#include <string>

namespace ravelpin::cli {

// ConvertCommand for a 16-bit bus: the image, its words in --byte-order, to
// one word-wide memory's image or to --pair's two (and back with
// --descramble), verified and summed as asked. Throws UsageError without a
// byte order.
int ConvertWordsCommand(const Options& options, const WordWiring& wiring,
                        const std::function<void(const std::string&)>& notice,
                        const std::function<void(const std::string&)>& written);

} // namespace ravelpin::cli
