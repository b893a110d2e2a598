// Any source, binary or text, given to the image loader either is refused or
// gives a 4 KiB image that, written as Intel HEX and loaded again, is the
// same image.
#include "cli/cli_errors.h"
#include "remap/records/image_loader.h"
#include "cli/formats/output_format.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace ravelpin;
using namespace ravelpin::cli;

// Bytes in memory, read as a file is.
class MemorySource : public ByteSource {
public:
    MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    const std::string& Name() const override { return name_; }

    size_t Read(std::span<uint8_t> bytes) override
    {
        const size_t count = std::min(bytes.size(), size_ - at_);
        std::memcpy(bytes.data(), data_ + at_, count);
        at_ += count;
        return count;
    }

    void CheckUnchanged() const override {}

private:
    std::string name_ = "source";
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

bool Load(const uint8_t* data, size_t size, ImageBuffer& image)
{
    MemorySource source(data, size);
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
