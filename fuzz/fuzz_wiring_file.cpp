// Any text given to the wiring-file reader either fails with InputRefusal or
// gives a wiring that its own file text reads back unchanged.
#include "cli/formats/wiring_file.h"
#include "remap/exception.h"

#include <cstdint>
#include <variant>
#include <cstdlib>

// A refusal of the fuzzer's input is a valid outcome and ends the run with 0; any mismatch after
// that aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ravelpin;
    using namespace ravelpin::cli;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    BusWiring read;
    try {
        read = ReadWiringFile(text);
    } catch (const InputRefusal&) {
        return 0;
    }
    if (const auto* words = std::get_if<WordWiring>(&read)) {
        // This second read stands outside the try, so a refusal of text the program wrote itself
        // escapes uncaught and counts as a failure.
        const BusWiring back = ReadWiringFile(WiringFileText(*words));
        const auto* again = std::get_if<WordWiring>(&back);
        if (!again || again->lines != words->lines || again->data != words->data ||
            again->dataInverted != words->dataInverted || again->chips != words->chips)
            std::abort();
        return 0;
    }
    const BoardWiring& wiring = std::get<BoardWiring>(read);
    // As above, a refusal here is not caught; std::get also throws if the text reads back as the
    // other kind of wiring.
    const BoardWiring again = std::get<BoardWiring>(ReadWiringFile(WiringFileText(wiring)));
    const auto rows = wiring.VaryingRows();
    const auto rowsAgain = again.VaryingRows();
    // One bit for each address line in use: 12 lines give 0xFFF. Inversion bits above them are
    // left out of the comparison.
    const uint32_t varying = (uint32_t{1} << wiring.lines) - 1;
    if (again.lines != wiring.lines || again.data != wiring.data ||
        again.dataInverted != wiring.dataInverted ||
        (again.addressInverted & varying) != (wiring.addressInverted & varying) ||
        !std::equal(rows.begin(), rows.end(), rowsAgain.begin(), rowsAgain.end()))
        std::abort();
    return 0;
}
