/*
 * Runs FileExists, TextWriter and ByteReader against symbolic links and a read-only file. Each
 * test makes its files by relative name, acts on them, and compares failures as numeric codes,
 * with 0 for success.
 */
#include "io_code.h"
#include "remap/exception.h"
#include "remap/files/byte_reader.h"
#include "remap/files/file_system.h"
#include "remap/files/text_writer.h"
#include "scratch_folder.h"
#include "unprivileged_child_posix.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

// What only POSIX can show: symbolic links (Wine cannot make them), and
// permissions that root does not override.
namespace ravelpin {
namespace {

using testing::Bytes;
namespace fs = std::filesystem;

using testing::CodeOf;

class FileLayerPosixTest : public ::testing::Test {
protected:
    // Built anew for each test before its body runs, so files from one test are not there in the
    // next.
    testing::ScratchFolder folder;
};

TEST_F(FileLayerPosixTest, ExistenceTestFollowsLinks)
{
    testing::WriteBytes("image.bin", {1, 2, 3});
    fs::create_symlink("image.bin", "link.bin");
    fs::create_symlink("missing.bin", "dangling.bin");
    EXPECT_TRUE(FileExists("link.bin"));
    // The link itself exists, but what counts is the file it leads to.
    EXPECT_FALSE(FileExists("dangling.bin"));
}

TEST_F(FileLayerPosixTest, RefusedLinksAreNotFollowed)
{
    testing::WriteBytes("target.bin", {1, 2});
    fs::create_symlink("target.bin", "link.bin");
    TextWriter writer;
    // Opened as Intermediate, a link fails with 1921 even though its target exists and could be
    // opened.
    EXPECT_EQ(CodeOf([&] { writer.Create("link.bin", OpenAs::Intermediate); }), 1921);
    ByteReader reader;
    EXPECT_EQ(CodeOf([&] { reader.Open("link.bin", OpenAs::Intermediate); }), 1921);
    // Creating a file empties it, so the two bytes still being there proves that the refused
    // Create did not reach through the link.
    EXPECT_EQ(testing::ReadBytes("target.bin"), (Bytes{1, 2}));
}

TEST_F(FileLayerPosixTest, ReadOnlyFileIsReadButNotWritten)
{
    testing::WriteBytes("locked.bin", {4, 5});
    ::chmod("locked.bin", 0444);
    EXPECT_EQ(testing::IoCodeInUnprivilegedChild([] {
                  ByteReader reader;
                  reader.Open("locked.bin");
                  Bytes two(2);
                  reader.Read(two);
                  reader.Close();
              }),
              0);
    // Mode 0444 grants no write permission, so Create fails with 5, and the bytes checked below
    // must survive the attempt.
    EXPECT_EQ(testing::IoCodeInUnprivilegedChild([] {
                  TextWriter writer;
                  writer.Create("locked.bin");
              }),
              5);
    EXPECT_EQ(testing::ReadBytes("locked.bin"), (Bytes{4, 5}));
}

} // namespace
} // namespace ravelpin
