#include "conversion_run_support.h"
#include "unprivileged_child_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// What only POSIX can show: symbolic links and pipes (Wine cannot make
// them), and the permissions of an ordinary user, which root would pass.
namespace ravelpin {
namespace {

using testing::Bytes;
namespace fs = std::filesystem;

class ConversionRunPosixTest : public ConversionRunTest {};

TEST_F(ConversionRunPosixTest, IntermediateFileIsNeverWrittenThroughALink)
{
    testing::WriteBytes("precious.bin", {1, 2, 3});
    fs::create_symlink("precious.bin", "tmp.001");
    EXPECT_EQ(Convert("src.bin", "out.bin").code, 1921);
    EXPECT_EQ(testing::ReadBytes("precious.bin"), (Bytes{1, 2, 3}));
    EXPECT_FALSE(fs::exists("out.bin"));
}

// The intermediate file and the destination are files: a pipe there, read or
// not, or a stranger's file named like the intermediate one, fails the run at
// once with code 5 instead of blocking it or feeding it another's bytes.
TEST_F(ConversionRunPosixTest, PipesAndStrangersFilesAreRefusedWithoutWaiting)
{
    struct Case {
        const char* name;
        const char* path;      // made before the run
        bool pipe;             // a pipe, else a stranger's file
        bool read;             // someone holds the pipe open for reading
        bool intermediateDone; // the run got as far as the destination
    };
    const Case cases[] = {
        {"intermediate pipe", "tmp.001", true, false, false},
        {"intermediate pipe someone reads", "tmp.001", true, true, false},
        {"intermediate file of another user", "tmp.001", false, false, false},
        {"destination pipe", "out.bin", true, false, true},
        {"destination pipe someone reads", "out.bin", true, true, true},
    };
    for (const auto& c : cases) {
        int reader = -1;
        if (c.pipe) {
            ASSERT_EQ(::mkfifo(c.path, 0666), 0);
            if (c.read)
                reader = ::open(c.path, O_RDONLY | O_NONBLOCK);
        } else {
            testing::WriteBytes(c.path, {1, 2, 3});
            ASSERT_EQ(::chown(c.path, 65534, 65534), 0);
            ::chmod(c.path, 0666);
        }
        ::alarm(20); // a run that blocks ends the test here
        const auto outcome = Convert("src.bin", "out.bin");
        ::alarm(0);
        if (reader >= 0)
            ::close(reader);
        EXPECT_EQ(outcome.code, 5) << c.name;
        EXPECT_EQ(outcome.message, "Accès au fichier refusé") << c.name;
        EXPECT_TRUE(outcome.completions.empty()) << c.name;
        if (c.intermediateDone) {
            EXPECT_EQ(testing::ReadBytes("tmp.001"), source) << c.name;
        }
        if (!c.pipe) {
            EXPECT_EQ(testing::ReadBytes(c.path), (Bytes{1, 2, 3})) << c.name;
        }
        fs::remove(c.path);
        // Nothing is left open: the next run goes through.
        EXPECT_EQ(Convert("src.bin", "out.bin").completions.size(), 1u) << c.name;
        fs::remove("out.bin");
        fs::remove("tmp.001");
    }
}

TEST_F(ConversionRunPosixTest, PermissionsAreHonouredForAnOrdinaryUser)
{
    testing::WriteBytes("out.bin", {7, 7});
    ::chmod("src.bin", 0444);
    ::chmod("out.bin", 0444);
    fs::create_directory("closed");
    ::chmod("closed", 0555);

    // A read-only source converts.
    EXPECT_EQ(testing::IoCodeInUnprivilegedChild([] {
                  testing::RecordedReports reports;
                  ConversionRun("src.bin", "mine.bin", {}, reports);
                  if (reports.completions.size() != 1)
                      throw std::runtime_error("no completion");
              }),
              0);
    EXPECT_EQ(testing::ReadBytes("mine.bin"), source);

    // A read-only destination is refused at its creation, intact.
    fs::remove("tmp.001");
    EXPECT_EQ(testing::IoCodeInUnprivilegedChild([] {
                  testing::RecordedReports reports;
                  ConversionRun("src.bin", "out.bin", {}, reports);
              }),
              5);
    EXPECT_EQ(testing::ReadBytes("out.bin"), (Bytes{7, 7}));
    EXPECT_EQ(testing::ReadBytes("tmp.001"), source);

    // So is a destination in a folder the user may not write.
    EXPECT_EQ(testing::IoCodeInUnprivilegedChild([] {
                  testing::RecordedReports reports;
                  ConversionRun("src.bin", "closed/out.bin", {}, reports);
              }),
              5);

    // A current folder the user may not write stops the run at "tmp.001".
    EXPECT_EQ(testing::IoCodeInUnprivilegedChild([] {
                  if (::chdir("closed") != 0)
                      throw std::runtime_error("chdir");
                  testing::RecordedReports reports;
                  ConversionRun("../src.bin", "../other.bin", {}, reports);
              }),
              5);
    EXPECT_FALSE(fs::exists("other.bin"));
    EXPECT_TRUE(fs::is_empty("closed"));
}

} // namespace
} // namespace ravelpin
