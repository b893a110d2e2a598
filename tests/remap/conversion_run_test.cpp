/*
 * Runs whole conversions on real files and compares the reports, the error codes and the bytes
 * left on disk. A run passes through stages: checks that report a text and touch no file, the
 * source copied into the intermediate file "tmp.001", then the destination written. What a failed
 * run leaves behind shows how far it got: no "tmp.001" after a refused check, an empty one after a
 * short source, a complete one after a destination failure. Relative names rely on the fixture's
 * folder being the current directory.
 */
#include "conversion_run_support.h"
#include "test_platform.h"

#include <chrono>

namespace ravelpin {
namespace {

using testing::Bytes;
namespace fs = std::filesystem;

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
    // Three bytes past the 32768 of the image: they must not reach either output.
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
    // Both old files are longer than the 4096 bytes written over them, so a file that was not
    // truncated would keep a tail and fail the comparison.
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
    // Address bit 15 is worth 32768, one past the last offset (32767) of the image, so pin A14
    // would read beyond its end.
    outside.AddressLine[14] = 15;

    struct Case {
        const char* name;
        std::string source;
        std::string destination;
        LineWiring wiring;
        std::string text;
    };
    // With both names bad, the text about the source is expected: that check comes first. The hard
    // link shares no spelling with "src.bin", so comparing paths as text would not be enough to
    // refuse it.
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
    // The files are not reset between cases: a refused run must leave them as they were, which the
    // last three expectations prove for the next case.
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
    fs::last_write_time("src.bin",
                        fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 51));
    EXPECT_EQ(Convert("src.bin", "out.bin").completions.size(), 1u);
}

TEST_F(ConversionRunTest, ABlankDestinationPassesTheChecks)
{
    const auto outcome = Convert("src.bin", "   ");
    EXPECT_TRUE(outcome.checks.empty());
    if constexpr (testing::kWindows) {
        // Windows drops the blanks that end a name: a name of blanks is no
        // name at all.
        EXPECT_EQ(outcome.code, 123) << outcome.message;
        EXPECT_TRUE(outcome.completions.empty());
    } else {
        ASSERT_EQ(outcome.completions.size(), 1u);
        EXPECT_EQ(testing::ReadBytes("   "), source);
    }
}

TEST_F(ConversionRunTest, ShortSourceFailsWith100AndLeavesAnEmptyIntermediateFile)
{
    // One byte short, 32767 instead of 32768. The old destination must survive, so it may not be
    // emptied before the source has been read in full.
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
    // The three failures stop at different points: reading the source, creating the destination,
    // writing it. A handle kept open on "tmp.001" by one of them could make the last run fail.
    testing::WriteBytes("short.bin", {1, 2, 3});
    ASSERT_EQ(Convert("short.bin", "out.bin").code, 100);
    ASSERT_EQ(Convert("src.bin", "nowhere/out.bin").code, 3);
    ASSERT_EQ(Convert("src.bin", testing::kFullDevice).code, 112);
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
    // The last two rows name the intermediate file itself as destination, in two spellings; the
    // run still holds it, hence 32 and not a file emptied under it.
    const std::vector<Case> cases{
        {"nowhere/out.bin", 3, "Nom de fichier incorrect"},
        {"folder", 5, "Accès au fichier refusé"},
        {testing::kFullDevice, 112, "Erreur E/S 112"},
        {"tmp.001", 32, "Erreur E/S 32"},
        {"./tmp.001", 32, "Erreur E/S 32"},
    };
    for (const auto& c : cases) {
        // Removed so that the complete file found after the run is this case's work, not the
        // previous one's; on the first pass there is nothing to remove, which is no error.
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
    // A valid image, so the run gets past reading checks on size: 32 comes from creating the
    // intermediate file while the same file is the source.
    testing::WriteBytes("tmp.001", source);
    const auto outcome = Convert("tmp.001", "out.bin");
    EXPECT_EQ(outcome.code, 32);
    EXPECT_EQ(testing::ReadBytes("tmp.001"), source);
    EXPECT_FALSE(fs::exists("out.bin"));
}

TEST_F(ConversionRunTest, PathsLongerThan259CharactersWork)
{
    std::string deep = "d";
    // Six levels of a slash and 50 letters after "d" give 1 + 6 * 51 = 307 characters, above 259
    // even before the folder's own path, while each single name stays short.
    for (int level = 0; level < 6; ++level)
        deep += "/" + std::string(50, static_cast<char>('a' + level));
    fs::create_directories(deep);
    const std::string destination = folder.Path(deep + "/out.bin");
    ASSERT_GT(destination.size(), 259u);
    ASSERT_EQ(Convert("src.bin", destination).completions.size(), 1u);
    EXPECT_EQ(testing::ReadBytes(destination), source);
}

} // namespace
} // namespace ravelpin
