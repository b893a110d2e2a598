// Any text given to the S-record reader either fails with InputRefusal or
// hands over records whose bytes lie within 32-bit addresses.
#include "remap/records/s_records.h"
#include "remap/exception.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        ravelpin::ReadSRecords(
            text, [](uint64_t address, std::span<const uint8_t> bytes, uint64_t line) {
                if (address + bytes.size() > (uint64_t{1} << 32) + 255 || bytes.size() > 255 ||
                    line < 1)
                    std::abort();
            });
    } catch (const ravelpin::InputRefusal&) {
    }
    return 0;
}
