// Any source, binary or text, given to the image loader either is refused or
// gives a 4 KiB image that, written as Intel HEX and loaded again, is the
// same image.
#include "cli/cli_errors.h"
#include "cli/formats/image_loader.h"
#include "cli/formats/output_format.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using namespace ravelpin;
using namespace ravelpin::cli;

// A file in memory holding bytes, named as /proc names it.
class MemoryFile {
public:
    explicit MemoryFile(const uint8_t* data, size_t size) : fd_(::memfd_create("source", 0))
    {
        if (fd_ < 0 || ::write(fd_, data, size) != static_cast<ssize_t>(size))
            std::abort();
    }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

bool Load(const uint8_t* data, size_t size, ImageBuffer& image)
{
    const MemoryFile file(data, size);
    SourceFile source(file.Path());
    try {
        image = LoadImage(source, {12, 0xFF, false, true, {}}, [](const std::string&) {}).bytes;
        return true;
    } catch (const InputRefusal&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImageBuffer image;
    if (!Load(data, size, image))
        return 0;
    if (image.Bytes().size() != 4096)
        std::abort();
    std::string hex;
    const auto bytes = image.Bytes();
    EncodeRecords({bytes.size(),
                   [&](size_t first, std::span<uint8_t> out) {
                       std::memcpy(out.data(), bytes.data() + first, out.size());
                   }},
                  {Format::IntelHex, 0}, [&](std::string_view text) { hex += text; });
    ImageBuffer again;
    if (!Load(reinterpret_cast<const uint8_t*>(hex.data()), hex.size(), again) ||
        std::memcmp(again.Bytes().data(), bytes.data(), bytes.size()) != 0)
        std::abort();
    return 0;
}
