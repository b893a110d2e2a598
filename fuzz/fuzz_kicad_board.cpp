// Any text given to the KiCad board reader either fails with InputRefusal or gives
// a design whose nodes all name known pins, and whose memory lines are
// followed or refused.
#include "design_fuzz_check.h"

#include "cli/design/kicad_design.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ravelpin;
    using namespace ravelpin::cli;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        CheckDesign(KicadBoard(std::string(text)));
    } catch (const InputRefusal&) {
    }
    return 0;
}
