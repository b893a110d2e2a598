#include "recorded_reports.h"
#include "remap/conversion_run.h"
#include "remap/exception.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace ravelpin {
namespace {

using testing::Bytes;
namespace fs = std::filesystem;

const std::string kCheck1 = "Le fichier source n'existe pas";
const std::string kCheck2 = "Vous n'avez pas indiqué de fichier de destination";
const std::string kCheck3 = "Le fichier de destination est identique au fichier source";
constexpr size_t k32K = 32768;

struct Outcome {
    std::vector<std::string> checks;
    std::vector<std::string> completions;
    int32_t code = 0;
    std::string message;
};

Outcome Convert(const std::string& source, const std::string& destination,
                const LineWiring& wiring = {})
{
    Outcome outcome;
    testing::RecordedReports reports;
    try {
        ConversionRun(source, destination, wiring, reports);
    } catch (const EInOutError& error) {
        outcome.code = error.Code();
        outcome.message = error.Message();
    }
    outcome.checks = reports.checks;
    outcome.completions = reports.completions;
    return outcome;
}

Bytes Head(const Bytes& bytes, size_t count)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<long>(count));
}

class ConversionRunTest : public ::testing::Test {
protected:
    void SetUp() override { testing::WriteBytes("src.bin", source); }

    testing::ScratchFolder folder;
    const Bytes source = testing::PatternBytes(k32K);
};

TEST_F(ConversionRunTest, IdentityRunCopiesTheImageAndNamesTheSource)
{
    const auto outcome = Convert("src.bin", "out.bin");
    EXPECT_TRUE(outcome.checks.empty());
    ASSERT_EQ(outcome.completions,
              std::vector<std::string>{"Le fichier src.bin a correctement été traité"});
    EXPECT_EQ(testing::ReadBytes("tmp.001"), source);
    EXPECT_EQ(testing::ReadBytes("out.bin"), source);
    EXPECT_EQ(testing::ReadBytes("src.bin"), source);
}

TEST_F(ConversionRunTest, LongerSourceTailIsIgnoredAndEveryByteValueSurvives)
{
    Bytes longer = source;
    longer.insert(longer.end(), {0x1A, 0x00, 0xFF});
    for (size_t n = 0; n < 256; ++n)
        longer[n] = static_cast<uint8_t>(n);
    testing::WriteBytes("long.bin", longer);
    ASSERT_EQ(Convert("long.bin", "out.bin").completions.size(), 1u);
    EXPECT_EQ(testing::ReadBytes("tmp.001"), Head(longer, k32K));
    EXPECT_EQ(testing::ReadBytes("out.bin"), Head(longer, k32K));
}

TEST_F(ConversionRunTest, ReplacesAnExistingDestinationAndIntermediateFile)
{
    testing::WriteBytes("out.bin", Bytes(100000, 0xEE));
    testing::WriteBytes("tmp.001", Bytes(100000, 0xDD));
    LineWiring wiring;
    wiring.CapacityChoice = 0;
    ASSERT_EQ(Convert("src.bin", "out.bin", wiring).completions.size(), 1u);
    EXPECT_EQ(testing::ReadBytes("out.bin"), Head(source, 4096));
    EXPECT_EQ(testing::ReadBytes("tmp.001"), Head(source, 4096));
}

TEST_F(ConversionRunTest, ChecksRefuseBeforeAnyFileIsTouched)
{
    fs::create_directory("folder");
    fs::create_hard_link("src.bin", "hard.bin");
    testing::WriteBytes("a.bin", {1});
    testing::WriteBytes("out.bin", {7, 7});
    LineWiring outside;
    outside.AddressLine[14] = 15;

    struct Case {
        const char* name;
        std::string source;
        std::string destination;
        LineWiring wiring;
        std::string text;
    };
    const std::vector<Case> cases{
        {"a folder", "folder", "out.bin", {}, kCheck1},
        {"the default text", "C:\\", "C:\\test.bin", {}, kCheck1},
        {"empty source", "", "out.bin", {}, kCheck1},
        {"missing source, empty destination", "missing.bin", "", {}, kCheck1},
        {"a wildcard matching a.bin", "*.bin", "out.bin", {}, kCheck1},
        {"empty destination", "src.bin", "", {}, kCheck2},
        {"identical text", "src.bin", "src.bin", {}, kCheck3},
        {"another spelling", "src.bin", "./src.bin", {}, kCheck3},
        {"an absolute spelling", "src.bin", folder.Path("src.bin"), {}, kCheck3},
        {"a hard link", "src.bin", "hard.bin", {}, kCheck3},
        {"a wiring reading past the image", "src.bin", "out.bin", outside,
         "Le câblage de la broche A14 fait lire au-delà de la fin de l'image"},
    };
    for (const auto& c : cases) {
        const auto outcome = Convert(c.source, c.destination, c.wiring);
        EXPECT_EQ(outcome.checks, std::vector<std::string>{c.text}) << c.name;
        EXPECT_TRUE(outcome.completions.empty()) << c.name;
        EXPECT_EQ(outcome.code, 0) << c.name;
        EXPECT_FALSE(fs::exists("tmp.001")) << c.name;
        EXPECT_EQ(testing::ReadBytes("out.bin"), (Bytes{7, 7})) << c.name;
        EXPECT_EQ(testing::ReadBytes("src.bin"), source) << c.name;
    }
}

TEST_F(ConversionRunTest, AnOldSourceConverts)
{
    const utimbuf y1975{157766400, 157766400};
    ASSERT_EQ(::utime("src.bin", &y1975), 0);
    EXPECT_EQ(Convert("src.bin", "out.bin").completions.size(), 1u);
}

TEST_F(ConversionRunTest, ABlankDestinationPassesTheChecks)
{
    ASSERT_EQ(Convert("src.bin", "   ").completions.size(), 1u);
    EXPECT_EQ(testing::ReadBytes("   "), source);
}

TEST_F(ConversionRunTest, ShortSourceFailsWith100AndLeavesAnEmptyIntermediateFile)
{
    testing::WriteBytes("short.bin", Bytes(k32K - 1, 0x42));
    testing::WriteBytes("out.bin", {7, 7});
    const auto outcome = Convert("short.bin", "out.bin");
    EXPECT_EQ(outcome.code, 100);
    EXPECT_EQ(outcome.message, "Lecture au-delà de la fin de fichier");
    EXPECT_TRUE(outcome.completions.empty());
    EXPECT_EQ(fs::file_size("tmp.001"), 0u);
    EXPECT_EQ(testing::ReadBytes("out.bin"), (Bytes{7, 7}));
}

TEST_F(ConversionRunTest, AFailedRunLeavesNothingOpenForTheNext)
{
    testing::WriteBytes("short.bin", {1, 2, 3});
    ASSERT_EQ(Convert("short.bin", "out.bin").code, 100);
    ASSERT_EQ(Convert("src.bin", "nowhere/out.bin").code, 3);
    ASSERT_EQ(Convert("src.bin", "/dev/full").code, 112);
    const auto outcome = Convert("src.bin", "out.bin");
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.completions.size(), 1u);
    EXPECT_EQ(testing::ReadBytes("out.bin"), source);
}

TEST_F(ConversionRunTest, DestinationFailuresLeaveACompleteIntermediateFile)
{
    fs::create_directory("folder");
    struct Case {
        std::string destination;
        int32_t code;
        std::string message;
    };
    const std::vector<Case> cases{
        {"nowhere/out.bin", 3, "Nom de fichier incorrect"},
        {"folder", 5, "Accès au fichier refusé"},
        {"/dev/full", 112, "Erreur E/S 112"},
        {"tmp.001", 32, "Erreur E/S 32"},
        {"./tmp.001", 32, "Erreur E/S 32"},
    };
    for (const auto& c : cases) {
        fs::remove("tmp.001");
        const auto outcome = Convert("src.bin", c.destination);
        EXPECT_EQ(outcome.code, c.code) << c.destination;
        EXPECT_EQ(outcome.message, c.message) << c.destination;
        EXPECT_TRUE(outcome.completions.empty()) << c.destination;
        EXPECT_EQ(testing::ReadBytes("tmp.001"), source) << c.destination;
    }
    EXPECT_TRUE(fs::is_empty("folder"));
}

TEST_F(ConversionRunTest, IntermediateFileAsSourceIsHeldAndNotEmptied)
{
    testing::WriteBytes("tmp.001", source);
    const auto outcome = Convert("tmp.001", "out.bin");
    EXPECT_EQ(outcome.code, 32);
    EXPECT_EQ(testing::ReadBytes("tmp.001"), source);
    EXPECT_FALSE(fs::exists("out.bin"));
}

TEST_F(ConversionRunTest, IntermediateFileIsNeverWrittenThroughALink)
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
TEST_F(ConversionRunTest, PipesAndStrangersFilesAreRefusedWithoutWaiting)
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

TEST_F(ConversionRunTest, PathsLongerThan259CharactersWork)
{
    std::string deep = "d";
    for (int level = 0; level < 6; ++level)
        deep += "/" + std::string(50, static_cast<char>('a' + level));
    fs::create_directories(deep);
    const std::string destination = folder.Path(deep + "/out.bin");
    ASSERT_GT(destination.size(), 259u);
    ASSERT_EQ(Convert("src.bin", destination).completions.size(), 1u);
    EXPECT_EQ(testing::ReadBytes(destination), source);
}

TEST_F(ConversionRunTest, PermissionsAreHonouredForAnOrdinaryUser)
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
