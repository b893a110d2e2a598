// Any text given to the wiring-file reader either fails with InputRefusal or
// gives a wiring that its own file text reads back unchanged.
#include "cli/formats/wiring_file.h"
#include "remap/exception.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ravelpin;
    using namespace ravelpin::cli;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    BoardWiring wiring;
    try {
        wiring = ReadWiringFile(text);
    } catch (const InputRefusal&) {
        return 0;
    }
    const BoardWiring again = ReadWiringFile(WiringFileText(wiring));
    const auto rows = wiring.VaryingRows();
    const auto rowsAgain = again.VaryingRows();
    const uint32_t varying = (uint32_t{1} << wiring.lines) - 1;
    if (again.lines != wiring.lines || again.data != wiring.data ||
        again.dataInverted != wiring.dataInverted ||
        (again.addressInverted & varying) != (wiring.addressInverted & varying) ||
        !std::equal(rows.begin(), rows.end(), rowsAgain.begin(), rowsAgain.end()))
        std::abort();
    return 0;
}
