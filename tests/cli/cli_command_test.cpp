/*
 * Runs the command-line program on small generated images and checks its exit status, both output
 * streams and the files it leaves behind. Across these tests, 0 is success, 1 a refused source or
 * wiring file, 2 a destination that cannot be written and 64 a wrong use of the arguments. The
 * expected messages are in French and mostly matched by a fragment. One test calls the wiring file
 * parser directly, without starting a process.
 */
#include "cli_test_support.h"

#include "cli/board_wiring.h"
#include "cli/cli_errors.h"
#include "cli/wiring_file.h"

#include <filesystem>
#include <sys/stat.h>

namespace ravelpin::testing {
namespace {

namespace fs = std::filesystem;

// 8Ko is 2^13 bytes, hence the 13 address lines A0 to A12. Only A0/A1 and D0/D7 trade places, and
// a swap is its own inverse, so the lists read the same in either direction.
const std::vector<std::string> kSwapped{"-c", "8Ko",
                                        "-a", "A1,A0,A2,A3,A4,A5,A6,A7,A8,A9,A10,A11,A12",
                                        "-d", "D7,D1,D2,D3,D4,D5,D6,D0"};

// Takes args by value, so kSwapped itself stays unchanged from one test to the next.
std::vector<std::string> With(std::vector<std::string> args,
                              std::initializer_list<std::string> more)
{
    args.insert(args.end(), more);
    return args;
}

TEST_F(CliTest, SpeaksOnStdoutOnlyWhenAsked)
{
    const auto help = RunCli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage : ravelpin-cli"), std::string::npos);
    const auto version = RunCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "ravelpin-cli 1.0.0.0\n");

    WriteBytes("source.bin", PatternBytes(8192));
    // Even with --verify, a successful run must leave both streams empty.
    const auto run = RunCli(With(kSwapped, {"--verify", "source.bin", "burn.hex"}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.empty());
    EXPECT_TRUE(run.err.empty());
}

TEST_F(CliTest, ReadsStandardInputAndWritesStandardOutput)
{
    const Bytes source = PatternBytes(8192);
    WriteBytes("source.bin", source);
    ASSERT_EQ(RunCli(With(kSwapped, {"source.bin", "burn.bin"})).status, 0);
    // The image written to a file earlier is the reference: a dash for source and destination must
    // give the same bytes through the standard streams.
    const auto piped = RunCli(CliRun{With(kSwapped, {"-", "-"}), AsText(source), false});
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, AsText(ReadBytes("burn.bin")));

    const auto hex =
        RunCli(CliRun{With(kSwapped, {"-O", "ihex", "-", "-"}), AsText(source), false});
    EXPECT_EQ(hex.out.substr(0, 1), ":");
    // This is the Intel HEX end record: no data, address 0, type 01 and checksum FF.
    EXPECT_NE(hex.out.find(":00000001FF"), std::string::npos);
}

TEST_F(CliTest, FillsAShortBinaryWithOneNoticeOrRefusesItWhenStrict)
{
    WriteBytes("short.bin", Bytes(1000, 0x11));
    // No -a or -d is given, so the image goes through unscrambled. The 1000 bytes of 0x11 come
    // first, then 4096 - 1000 = 3096 bytes of 0xFF.
    const auto filled = RunCli({"-c", "4Ko", "short.bin", "out.bin"});
    EXPECT_EQ(filled.status, 0);
    // The whole stream is compared, so a second notice would fail the test.
    EXPECT_EQ(
        filled.err,
        "ravelpin-cli: avis : la source fait 1000 octets ; complétée jusqu'à 4Ko avec 0xFF\n");
    Bytes expected(4096, 0xFF);
    std::fill_n(expected.begin(), 1000, 0x11);
    EXPECT_EQ(ReadBytes("out.bin"), expected);

    const auto strict = RunCli({"-c", "4Ko", "--strict", "short.bin", "strict.bin"});
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.err.find("la source fait 1000 octets, moins que la capacité (4Ko)"),
              std::string::npos);
    // A refused run must not leave even an empty destination.
    EXPECT_FALSE(fs::exists("strict.bin"));
}

TEST_F(CliTest, AWiringFileWrittenFromOptionsGivesTheSameImage)
{
    WriteBytes("source.bin", PatternBytes(8192));
    const auto written = RunCli(With(kSwapped, {"--write-wiring", "board.wiring"}));
    ASSERT_EQ(written.status, 0) << written.err;
    const Bytes file = ReadBytes("board.wiring");
    const std::string text(file.begin(), file.end());
    // The leading newline requires at least one line ahead of the capacity in the written file.
    EXPECT_NE(text.find("\n8Ko\n"), std::string::npos);
    EXPECT_NE(text.find("A0 = A1\n"), std::string::npos);
    EXPECT_NE(text.find("D7 = D0\n"), std::string::npos);

    ASSERT_EQ(RunCli(With(kSwapped, {"source.bin", "options.bin"})).status, 0);
    const auto fromFile = RunCli({"--wiring", "board.wiring", "source.bin", "file.bin"});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    // Both images come from the same source, so a line lost or reversed on its way through the
    // file would show here.
    EXPECT_EQ(ReadBytes("file.bin"), ReadBytes("options.bin"));
}

TEST(WiringFile, ReadsCommentsAndDefaultsAndNamesTheLineAtFault)
{
    // Mixes a comment line, a blank line, leading spaces, a trailing comment, missing spaces
    // around the equals sign and a lower-case line name.
    const auto wiring =
        cli::ReadWiringFile("# board 12\n\n  16Ko  # the chip\nA3 = A7\nA7=A3\nd0 = d5\nD5 = D0\n");
    EXPECT_EQ(wiring.lines, 14);
    EXPECT_EQ(wiring.address[3], 7);
    EXPECT_EQ(wiring.address[7], 3);
    // A4 is not listed in the text and so keeps the line of its own number.
    EXPECT_EQ(wiring.address[4], 4);
    EXPECT_EQ(wiring.data[0], 5);
    EXPECT_EQ(wiring.data[5], 0);

    // Each text has one fault, paired with a fragment its message must contain. A missing capacity
    // belongs to no line, so that fragment gives no number.
    const std::vector<std::pair<std::string, std::string>> bad{
        {"8Ko\nA3 = A7\nA3 = A4\n", "ligne 3 : A3 déjà donnée ligne 2"},
        {"8Ko\nA3 = B7\n", "ligne 2 : ligne inconnue « B7 »"},
        {"8Ko\nA3 A7\n", "ligne 2 : « A3 A7 » n'est ni une capacité ni une ligne « A3 = A7 »"},
        {"8Ko\nX3 = A7\n", "ligne 2 : « X3 » n'est pas une broche"},
        {"8Ko\n4Ko\n", "ligne 2 : capacité donnée deux fois"},
        {"A3 = A7\n", "capacité manquante"},
        {"8Ko\nD8 = D1\n", "ligne 2 : ligne inconnue « D8 »"},
    };
    for (const auto& [text, message] : bad) {
        try {
            cli::ReadWiringFile(text);
            // Reached only when nothing was thrown. It records the failure without stopping, so
            // the remaining texts are still tried.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const cli::CheckFailure& failure) {
            EXPECT_NE(failure.Message().find(message), std::string::npos) << failure.Message();
        }
    }
}

TEST_F(CliTest, AWiringFileWithABadLineIsRefused)
{
    WriteBytes("source.bin", PatternBytes(8192));
    WriteBytes("board.wiring", {'8', 'K', 'o', '\n', 'A', '1', ' ', '=', ' ', 'A', '9', '9', '\n'});
    const auto run = RunCli({"--wiring", "board.wiring", "source.bin", "out.bin"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("fichier de câblage, ligne 2 : ligne inconnue « A99 »"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists("out.bin"));
}

TEST_F(CliTest, RefusesTheSourceAsDestinationAndAMissingSource)
{
    WriteBytes("source.bin", PatternBytes(8192));
    // The second path names the same file in another spelling, so comparing the two strings would
    // not catch it.
    const auto same = RunCli(With(kSwapped, {"source.bin", "./source.bin"}));
    EXPECT_EQ(same.status, 1);
    EXPECT_NE(same.err.find("Le fichier de destination est identique au fichier source"),
              std::string::npos);
    const auto missing = RunCli(With(kSwapped, {"missing.bin", "out.bin"}));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Le fichier source n'existe pas"), std::string::npos);
    // A single file name is a usage error, 64, and not a refused file, 1.
    EXPECT_EQ(RunCli(With(kSwapped, {"source.bin"})).status, 64);
}

TEST_F(CliTest, AnUnwritableDestinationKeepsItsOldContent)
{
    WriteBytes("source.bin", PatternBytes(8192));
    fs::create_directory("closed");
    // The folder then loses its write permission: its files can be read, but none can be created,
    // renamed or removed in it.
    WriteBytes("closed/burn.bin", {1, 2, 3});
    ::chmod("closed", 0555);
    // Root ignores permission bits, so the refusal only shows when the program runs as an ordinary
    // user.
    const auto run = RunCli(CliRun{With(kSwapped, {"source.bin", "closed/burn.bin"}), {}, true});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("« closed/burn.bin » : Accès au fichier refusé"), std::string::npos)
        << run.err;
    EXPECT_EQ(ReadBytes("closed/burn.bin"), (Bytes{1, 2, 3}));
    // The iterator skips the dot entries, so a count of 1 means burn.bin is alone and no temporary
    // file was left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator("closed"), fs::directory_iterator()), 1);

    const auto missingFolder = RunCli(With(kSwapped, {"source.bin", "nowhere/burn.bin"}));
    EXPECT_EQ(missingFolder.status, 2);
    EXPECT_NE(missingFolder.err.find("Nom de fichier incorrect"), std::string::npos)
        << missingFolder.err;
}

TEST_F(CliTest, WritesIntoADeviceWithoutReplacingIt)
{
    WriteBytes("source.bin", PatternBytes(8192));
    // A program that renames a finished file over its destination would turn the device into an
    // ordinary file; the type check below would catch that.
    const auto run = RunCli(With(kSwapped, {"source.bin", "/dev/null"}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // Verification is refused for a device, and below for standard output, as a usage error.
    const auto verify = RunCli(With(kSwapped, {"--verify", "source.bin", "/dev/null"}));
    EXPECT_EQ(verify.status, 64);
    EXPECT_NE(verify.err.find("ce doit être un fichier ordinaire"), std::string::npos);
    EXPECT_EQ(RunCli(CliRun{With(kSwapped, {"--verify", "-", "-"}), "", false}).status, 64);
}

TEST_F(CliTest, ReplacesAnOldDestinationThroughItsLink)
{
    WriteBytes("source.bin", PatternBytes(8192));
    // One byte long at first, so a size of 8192 later proves that the data reached the link's
    // target.
    WriteBytes("real.bin", {9});
    ::chmod("real.bin", 0640);
    fs::create_symlink("real.bin", "link.bin");
    ASSERT_EQ(RunCli(With(kSwapped, {"source.bin", "link.bin"})).status, 0);
    EXPECT_TRUE(fs::is_symlink("link.bin"));
    EXPECT_EQ(fs::file_size("real.bin"), 8192u);
    // Masking with perms::all leaves the nine read, write and execute bits, which must still be
    // 0640 after the replacement.
    EXPECT_EQ(fs::status("real.bin").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

} // namespace
} // namespace ravelpin::testing
