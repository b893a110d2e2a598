#include "remap/records/image_loader.h"

#include "remap/exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace ravelpin {
namespace {

// What a source says when it changed while it was read.
class Changed : public Exception {
public:
    using Exception::Exception;
};

// Bytes held in memory, that may say they changed while they were read.
class MemorySource : public ByteSource {
public:
    MemorySource(std::string text, bool changes) : text_(std::move(text)), changes_(changes) {}

    const std::string& Name() const override { return name_; }

    size_t Read(std::span<uint8_t> bytes) override
    {
        const size_t count = std::min(bytes.size(), text_.size() - at_);
        std::copy_n(text_.begin() + static_cast<ptrdiff_t>(at_), count, bytes.begin());
        at_ += count;
        return count;
    }

    void CheckUnchanged() const override
    {
        if (changes_)
            throw Changed(name_ + ": le fichier a changé pendant sa lecture");
    }

private:
    std::string name_ = "in.hex";
    std::string text_;
    bool changes_;
    size_t at_ = 0;
};

const std::string kHex = ":0400100001020304E2\n:00000001FF\n";

TEST(LoadImage, ReadsRecordsAndBlamesAChangedFileBeforeItsText)
{
    const LoadRules rules{12, 0xFF, false, false, std::nullopt};
    const auto ignore = [](const std::string&) {};
    {
        MemorySource source(kHex, false);
        const LoadedImage loaded = LoadImage(source, rules, ignore);
        EXPECT_EQ(loaded.format, Format::IntelHex);
        const auto bytes = loaded.bytes.Bytes();
        ASSERT_EQ(bytes.size(), 4096u);
        EXPECT_EQ(bytes[0x0F], 0xFF);
        EXPECT_EQ(bytes[0x10], 0x01);
        EXPECT_EQ(bytes[0x13], 0x04);
        EXPECT_EQ(bytes[0x14], 0xFF);
    }
    // Cut in the middle of a record: a record error if the file stood
    // still, the change itself if it did not.
    const std::string cut = kHex.substr(0, 12);
    for (const bool changes : {false, true}) {
        MemorySource source(cut, changes);
        try {
            LoadImage(source, rules, ignore);
            ADD_FAILURE() << "a cut record was read";
        } catch (const Changed& failure) {
            EXPECT_TRUE(changes) << failure.Message();
            EXPECT_EQ(failure.Message(), "in.hex: le fichier a changé pendant sa lecture");
        } catch (const InputRefusal& refusal) {
            EXPECT_FALSE(changes) << refusal.Message();
            EXPECT_TRUE(refusal.Message().starts_with("in.hex:1: ")) << refusal.Message();
        }
    }
}

} // namespace
} // namespace ravelpin
