/*
 * Exercises the file layer on real files: the existence and identity tests, the sharing rules
 * between ByteReader and TextWriter, and the writer's 128-byte buffer. Bytes reach the file a
 * block at a time, and Close writes the rest; a writer destroyed without Close loses what it still
 * buffers. Failures are compared as numeric codes, which are the same on Windows and POSIX.
 */
#include "io_code.h"
#include "remap/exception.h"
#include "remap/files/byte_reader.h"
#include "remap/files/file_system.h"
#include "remap/files/text_writer.h"
#include "scratch_folder.h"
#include "test_platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace ravelpin {
namespace {

using testing::Bytes;
namespace fs = std::filesystem;

using testing::CodeOf;

class FileLayerTest : public ::testing::Test {
protected:
    // Tests may mix bare names with folder.Path: both lead to the same file.
    testing::ScratchFolder folder;
};

TEST_F(FileLayerTest, ExistenceTestWantsARegularFileAsTyped)
{
    testing::WriteBytes("image.bin", {1, 2, 3});
    fs::create_directory("folder");
    testing::WriteBytes("old.bin", {1});
    // 1980 on either system: any date will do.
    fs::last_write_time("old.bin",
                        fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 46));

    // A path is taken literally. Folders, the empty string and patterns that would match image.bin
    // all count as no file, and an old date makes no difference.
    const std::vector<std::pair<std::string, bool>> cases{
        {"image.bin", true},
        {folder.Path("image.bin"), true},
        {"./folder/../image.bin", true},
        {"old.bin", true},
        {"folder", false},
        {"folder/", false},
        {"missing.bin", false},
        {"", false},
        {"*.bin", false},
        {"image.?in", false},
        {"IMAGE.BIN", testing::kWindows}, // Windows names ignore case
    };
    for (const auto& [path, exists] : cases)
        EXPECT_EQ(FileExists(path), exists) << '"' << path << '"';

    // A wildcard names that very file where a name may hold one; Windows
    // refuses "*" in any name.
    if constexpr (!testing::kWindows) {
        testing::WriteBytes("*.bin", {1});
        EXPECT_TRUE(FileExists("*.bin"));
    }
}

TEST_F(FileLayerTest, SameFileSeesThroughSpellingsAndLinks)
{
    testing::WriteBytes("a.bin", {1});
    testing::WriteBytes("b.bin", {1});
    // A hard link is a second name for the same file, so comparing paths, even normalised ones,
    // could not find the match.
    fs::create_hard_link("a.bin", "hard.bin");
    EXPECT_TRUE(SameFile("a.bin", "./a.bin"));
    EXPECT_TRUE(SameFile("a.bin", folder.Path("a.bin")));
    EXPECT_TRUE(SameFile("a.bin", "hard.bin"));
    // Both files hold the single byte 1: equal contents do not make them the same file. A missing
    // file gives false, not an exception.
    EXPECT_FALSE(SameFile("a.bin", "b.bin"));
    EXPECT_FALSE(SameFile("a.bin", "missing.bin"));
}

TEST_F(FileLayerTest, ReaderAndWriterNeverHoldOneFileAtOnce)
{
    testing::WriteBytes("held.bin", {9, 8, 7});
    {
        ByteReader reader;
        reader.Open("held.bin");
        ByteReader second;
        EXPECT_NO_THROW(second.Open("held.bin")); // readers share
        TextWriter writer;
        EXPECT_EQ(CodeOf([&] { writer.Create("held.bin"); }), 32);
        // Create must get its lock before it empties the file; in the other order a refused writer
        // would already have destroyed the contents.
        EXPECT_EQ(testing::ReadBytes("held.bin"), (Bytes{9, 8, 7})) << "emptied before the lock";
    }
    {
        TextWriter writer;
        // Now the writer comes first, and it shuts out readers and other writers alike until it
        // closes.
        writer.Create("held.bin");
        ByteReader reader;
        EXPECT_EQ(CodeOf([&] { reader.Open("held.bin"); }), 32);
        TextWriter other;
        EXPECT_EQ(CodeOf([&] { other.Create("held.bin"); }), 32);
        writer.Close();
        EXPECT_NO_THROW(reader.Open("held.bin")) << "closing releases the file";
    }
}

TEST_F(FileLayerTest, ReaderFailsWithCode100AtTheFirstMissingByte)
{
    testing::WriteBytes("three.bin", {1, 2, 3});
    ByteReader reader;
    reader.Open("three.bin");
    Bytes two(2);
    reader.Read(two);
    EXPECT_EQ(two, (Bytes{1, 2}));
    Bytes more(2);
    // One byte is left and two are asked for: the read fails rather than return a short result.
    EXPECT_EQ(CodeOf([&] { reader.Read(more); }), 100);
}

TEST_F(FileLayerTest, WriterGrowsTheFileByWholeBlocks)
{
    TextWriter writer;
    writer.Create("out.bin");
    const Bytes bytes = testing::PatternBytes(300);
    for (size_t n = 0; n < bytes.size(); ++n) {
        writer.Write(bytes[n]);
        // A full buffer goes out only when the next byte arrives. After n = 127 the file is still
        // empty although 128 bytes were written; n = 128 brings it to 128 and n = 256 to 256. The
        // last 44 bytes wait for Close.
        EXPECT_EQ(fs::file_size("out.bin"), n / 128 * 128) << "after byte " << n;
    }
    writer.Close();
    EXPECT_EQ(testing::ReadBytes("out.bin"), bytes);
}

TEST_F(FileLayerTest, UnclosedWriterDropsItsBufferAndReleasesTheFile)
{
    {
        TextWriter writer;
        writer.Create("out.bin");
        for (int n = 0; n < 200; ++n)
            writer.Write(0x1A);
    }
    // Of the 200 bytes, the first 128 went out as a block; the other 72 were still buffered and
    // are lost with the writer.
    EXPECT_EQ(testing::ReadBytes("out.bin"), Bytes(128, 0x1A));
    TextWriter again;
    EXPECT_NO_THROW(again.Create("out.bin"));
}

TEST_F(FileLayerTest, FullDiskFailsWithCode112OnTheBlockWriteAndTheClose)
{
    {
        TextWriter writer;
        writer.Create(testing::kFullDevice);
        // These bytes only fill the buffer, so the full device goes unnoticed until the 129th byte
        // forces the block out.
        for (int n = 0; n < 128; ++n)
            writer.Write(1);
        EXPECT_EQ(CodeOf([&] { writer.Write(2); }), 112);
        // The failed block is gone, so the buffer is empty again: 128 more fit.
        for (int n = 0; n < 128; ++n)
            writer.Write(3);
        // Byte 2 was dropped with the failed block. Had it been kept, the last Write of the loop
        // above would have thrown already.
        EXPECT_EQ(CodeOf([&] { writer.Write(4); }), 112);
    }
    TextWriter closing;
    closing.Create(testing::kFullDevice);
    closing.Write(5);
    // A single byte stays in the buffer until Close, so Close itself has to report the failed
    // write.
    EXPECT_EQ(CodeOf([&] { closing.Close(); }), 112);
}

TEST_F(FileLayerTest, OpenFailuresCarryTheirCodes)
{
    fs::create_directory("folder");
    ByteReader reader;
    TextWriter writer;
    // A missing file in an existing folder gives 2, a missing folder gives 3. Creating over a
    // folder gives 5, and a name of 5000 characters gives 206.
    EXPECT_EQ(CodeOf([&] { reader.Open("missing.bin"); }), 2);
    EXPECT_EQ(CodeOf([&] { reader.Open("nowhere/missing.bin"); }), 3);
    EXPECT_EQ(CodeOf([&] { writer.Create("nowhere/out.bin"); }), 3);
    EXPECT_EQ(CodeOf([&] { writer.Create("folder"); }), 5);
    EXPECT_EQ(CodeOf([&] { writer.Create(std::string(5000, 'x')); }), 206);
}

} // namespace
} // namespace ravelpin
