// What a build script relies on: no wrong image with exit 0, the old
// destination kept through every failure, every failure naming its file.
#include "cli_test_support.h"

#include "cli/cli_errors.h"
#include "cli/cli_options.h"
#include "cli/commands/cli_run.h"
#include "cli/files/destination_file.h"

#include "test_platform.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <tuple>

namespace ravelpin::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Each clean text is converted first, and the image it gives is the reference that its variants
// must match byte for byte.
TEST_F(CliTest, ReadsRecordsWithADosEndOrAByteOrderMarkAsRecords)
{
    // Two data records put 0x41 at address 0 and 0x42 at address 1, then comes the end record. The
    // last byte brings each record's sum to zero: 01 + 41 = 42, and 0x100 - 0x42 = 0xBE.
    const std::string hex = ":0100000041BE\n:0100010042BC\n:00000001FF\n";
    // The same two bytes as S-records, whose last byte is the complement of the sum: 04 + 41 = 45
    // gives BA. The S5 record holds the count of data records, 2, and no S9 record follows it.
    const std::string s19 = "S104000041BA\nS104000142B8\nS5030002FA\n";
    struct Variant {
        const char* name;
        std::string text;
    };
    // 4 KiB: the text's head is read apart; 64 KiB: into the image, whose
    // bytes the records then fill.
    for (const auto& [name, clean, capacity] :
         {std::tuple{"hex", hex, "4Ko"}, std::tuple{"s19", s19, "4Ko"},
          std::tuple{"hex", hex, "64Ko"}, std::tuple{"s19", s19, "64Ko"}}) {
        WriteBytes(std::string("clean.") + name, Bytes(clean.begin(), clean.end()));
        ASSERT_EQ(RunCli({"-c", capacity, std::string("clean.") + name, "clean.bin"}).status, 0);
        // The padded variant needs the s suffix: a plain literal would end at its first zero byte,
        // and the zeros after the DOS end would never reach the file. The CR LF variant carries a
        // DOS end as well.
        const std::vector<Variant> variants{
            {"DOS end", clean + "\x1A"},
            {"DOS end and padding", clean + "\x1A\x1A\x1A\x00\x00"s},
            {"byte-order mark", "\xEF\xBB\xBF" + clean},
            {"CR LF lines", std::regex_replace(clean, std::regex("\n"), "\r\n") + "\x1A"},
        };
        for (const auto& variant : variants) {
            WriteBytes(std::string("odd.") + name, Bytes(variant.text.begin(), variant.text.end()));
            const auto run =
                RunCli({"-c", capacity, "--verify", std::string("odd.") + name, "odd.bin"});
            EXPECT_EQ(run.status, 0) << name << ", " << capacity << ", " << variant.name << ": "
                                     << run.err;
            EXPECT_EQ(ReadBytes("odd.bin"), ReadBytes("clean.bin"))
                << name << ", " << capacity << ", " << variant.name;
        }
    }
    WriteBytes("same.hex", Bytes(hex.begin(), hex.end()));
    // One record is 14 characters with its line feed, so this text gives address 0 twice, both
    // times as 0x41. A repeat that agrees with the first is accepted, and the image must not
    // change.
    const std::string twice = hex.substr(0, 14) + hex;
    WriteBytes("twice.hex", Bytes(twice.begin(), twice.end()));
    ASSERT_EQ(RunCli({"-c", "4Ko", "same.hex", "same.bin"}).status, 0);
    const auto run = RunCli({"-c", "4Ko", "twice.hex", "twice.bin"});
    EXPECT_EQ(run.status, 0) << "the same byte twice: " << run.err;
    EXPECT_EQ(ReadBytes("twice.bin"), ReadBytes("same.bin"));
}

// The same file is run twice: taken for records by its first bytes it is refused, and with -I
// binary it must come out unchanged.
TEST_F(CliTest, AForcedInputFormatReadsALookalikeBinary)
{
    std::string lookalike = ":0100000041BE\n";
    // 14 bytes of a valid record and 4082 of filler make exactly the 4096 bytes of the capacity,
    // so the forced run has nothing to pad or to refuse for its length.
    lookalike.resize(4096, '\x5A');
    WriteBytes("odd.bin", Bytes(lookalike.begin(), lookalike.end()));
    EXPECT_EQ(RunCli({"-c", "4Ko", "odd.bin", "out.bin"}).status, 1);
    const auto run = RunCli({"-c", "4Ko", "-I", "binary", "odd.bin", "out.bin"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes("out.bin"), Bytes(lookalike.begin(), lookalike.end()));
}

TEST_F(CliTest, NeverWritesOverItsOwnInputs)
{
    const Bytes firmware = PatternBytes(8192);
    WriteBytes("fw.bin", firmware);
    // A second name for the same file on disk: comparing paths, even normalized ones, would not
    // show that linked.bin is fw.bin.
    fs::create_hard_link("fw.bin", "linked.bin");
    WriteBytes("board.wiring", {'8', 'K', 'o', '\n'});
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The file to be written meets the source under the same spelling, another spelling and a hard
    // link, then meets the destination, which does not exist yet. The last case turns it round:
    // the destination is the wiring file being read.
    const std::vector<Case> cases{
        {With(kSwapped, {"--write-wiring", "fw.bin", "fw.bin", "out.bin"}),
         "Le fichier de câblage à écrire est identique à « fw.bin »"},
        {With(kSwapped, {"--write-wiring", "./fw.bin", "fw.bin", "out.bin"}),
         "Le fichier de câblage à écrire est identique à « fw.bin »"},
        {With(kSwapped, {"--write-wiring", "linked.bin", "fw.bin", "out.bin"}),
         "Le fichier de câblage à écrire est identique à « fw.bin »"},
        {With(kSwapped, {"--write-wiring", "out.bin", "fw.bin", "out.bin"}),
         "Le fichier de câblage à écrire est identique à « out.bin »"},
        {{"--wiring", "board.wiring", "fw.bin", "board.wiring"},
         "Le fichier de destination est identique à « board.wiring »"},
    };
    for (const auto& [args, message] : cases) {
        const auto run = RunCli(args);
        // The third word from the end of each list above is the wiring file, which tells the cases
        // apart in a failure.
        EXPECT_EQ(run.status, 1) << args[args.size() - 3] << ": " << run.err;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        // An exit status of 1 is not enough: the refusal has to come before anything is written,
        // so both inputs keep their bytes and no destination appears.
        EXPECT_EQ(ReadBytes("fw.bin"), firmware);
        EXPECT_EQ(ReadBytes("board.wiring"), (Bytes{'8', 'K', 'o', '\n'}));
        EXPECT_FALSE(fs::exists("out.bin"));
    }
}

TEST_F(CliTest, EveryRefusalNamesItsFileAndWhatIsWrong)
{
    WriteBytes("fw.bin", PatternBytes(8192));
    // Copies by the string's length, not up to a zero byte, which zero.wiring depends on.
    const auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    // The literal is split because a hex escape takes in all the hex digits that follow: joined,
    // \xBF and the 8 of 8Ko would be read as one escape.
    WriteBytes("bom.wiring", text("\xEF\xBB\xBF"
                                  "8Ko\r\nA0 = A1\r\nA1 = A0\r\n"));
    // Split for a like reason: \0 followed by 7 would be the single octal escape \07. The s suffix
    // keeps the zero byte, which the message must show as \x00 in front of the 7.
    WriteBytes("zero.wiring", text("8Ko\nA3 = A\0"
                                   "7\n"s));
    // 8 KiB takes 13 address lines, A0 to A12. A15 alone stands for address 32768, far past the
    // last byte at 8191.
    WriteBytes("outside.wiring", text("8Ko\nA3 = A15\n"));
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // The first case is the one that must succeed: a byte-order mark and CR LF line ends are no
    // reason to refuse a wiring file. It writes bom.bin, so the check that out.bin is absent holds
    // for it too.
    const std::vector<Case> cases{
        {{"--wiring", "bom.wiring", "fw.bin", "bom.bin"}, 0, ""},
        {{"--wiring", "zero.wiring", "fw.bin", "out.bin"},
         1,
         "ravelpin-cli: zero.wiring:2: ligne inconnue « A\\x007 » : A0 à A23 attendu\n"},
        {{"--wiring", "outside.wiring", "fw.bin", "out.bin"},
         1,
         "ravelpin-cli: outside.wiring: Le câblage de la broche A3 fait lire au-delà de la fin de "
         "l'image\n"},
        {{"--infer", "fw.bin", "./fw.bin"},
         1,
         "ravelpin-cli: « fw.bin » et « ./fw.bin » sont un seul fichier : l'image et la relecture "
         "doivent être deux fichiers\n"},
        {With(kSwapped, {"fw.bin", "."}), 2, "ravelpin-cli: .: c'est un dossier\n"},
    };
    for (const auto& [args, status, err] : cases) {
        const auto run = RunCli(args);
        EXPECT_EQ(run.status, status) << args[1] << ": " << run.err;
        EXPECT_EQ(run.err, err);
        EXPECT_FALSE(fs::exists("out.bin"));
    }
    // The exact list also shows that no run left a temporary behind; bom.bin is the only file
    // added.
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"bom.bin", "bom.wiring", "fw.bin",
                                                       "outside.wiring", "zero.wiring"}));
}

// Runs a command in this process with a seam that spoils the temporary
// destination before it is checked.
void RunSpoiling(const std::vector<std::string>& args,
                 const std::function<void(const std::string&)>& spoil)
{
    std::vector<std::string> words{"ravelpin-cli"};
    words.insert(words.end(), args.begin(), args.end());
    // The pointers lead into the strings of words, so words must be complete before they are
    // taken: a later insertion could move the strings. It also has to outlive the calls below.
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    const auto options = cli::ParseOptions(static_cast<int>(argv.size()), argv.data());
    // Nothing is caught here, so a failed check reaches the calling test as an exception whose
    // type and message it can examine, instead of as an exit status.
    cli::RunCommand(
        options, [](const std::string&) {}, spoil);
}

TEST_F(CliTest, AFailedCheckLeavesTheOldDestinationAsItWas)
{
    WriteBytes("source.bin", PatternBytes(8192));
    struct Case {
        const char* destination;
        std::function<void(const std::string&)> spoil;
        std::string message;
    };
    // The two cases fail in different ways. One changed byte leaves a readable image that differs;
    // the expected text stops after 0x000, so it fits any six-digit address below 0x1000. The HEX
    // text of 8192 bytes has at least 16384 digits, so cut to 100 bytes it no longer reads as a
    // whole file.
    const std::vector<Case> cases{
        {"burn.bin",
         [](const std::string& temporary) {
             // Opening for both reading and writing keeps the content; for writing alone, the
             // stream would empty the file first.
             std::fstream file(temporary, std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(0x123);
             file.put('\x5A');
         },
         "burn.bin: vérification : elle diffère à l'adresse 0x000"},
        {"burn.hex", [](const std::string& temporary) { fs::resize_file(temporary, 100); },
         "burn.hex: vérification : l'écrit relu est illisible"},
    };
    for (const auto& [destination, spoil, message] : cases) {
        WriteBytes(destination, {1, 2, 3});
        // The time tells an untouched file from one rewritten with the same three bytes, which
        // comparing the content cannot do.
        const auto before = fs::last_write_time(destination);
        try {
            RunSpoiling(With(kSwapped, {"--verify", "source.bin", destination}), spoil);
            ADD_FAILURE() << destination << ": a spoilt destination passed its check";
        } catch (const cli::VerifyFailure& failure) {
            EXPECT_NE(failure.Message().find(message), std::string::npos) << failure.Message();
            // The user knows the destination, not the temporary beside it.
            EXPECT_EQ(failure.Message().find("ravelpin-"), std::string::npos) << failure.Message();
            // On Linux a file without a name can be reached through its descriptor under /proc, a
            // path that would mean nothing to the user.
            EXPECT_EQ(failure.Message().find("/proc/"), std::string::npos) << failure.Message();
        }
        EXPECT_EQ(ReadBytes(destination), (Bytes{1, 2, 3})) << destination;
        EXPECT_EQ(fs::last_write_time(destination), before) << destination;
        // Removed so that the listing below, and the next case's, should hold the source alone;
        // any other name is a leftover temporary.
        fs::remove(destination);
        EXPECT_EQ(FolderNames(), std::vector<std::string>{"source.bin"}) << destination;
    }
}

// The memories of a pair are replaced together or not at all.
TEST_F(CliTest, ASpoiltMemoryOfAPairLeavesBothOldFiles)
{
    // 16384 bytes fill two memories of 8 KiB.
    WriteBytes("source.bin", PatternBytes(16384));
    WriteBytes("low.bin", {1});
    WriteBytes("high.bin", {2});
    int temporaries = 0;
    try {
        RunSpoiling({"-c", "8K", "--pair", "low.bin", "high.bin", "--byte-order", "big",
                     "--verify", "source.bin"},
                    [&](const std::string& temporary) {
                        // The seam is called for each temporary in turn. The first is left intact,
                        // so low.bin would be ready to replace when the second fails; it must
                        // still keep its old byte.
                        if (++temporaries < 2)
                            return;
                        std::fstream file(temporary, std::ios::in | std::ios::out | std::ios::binary);
                        file.seekp(0x77);
                        file.put('\x5A');
                    });
        ADD_FAILURE() << "a spoilt memory passed its check";
    } catch (const cli::VerifyFailure& failure) {
        // The message names the spoilt memory, and the address counts within that memory: the byte
        // written at offset 0x77 is reported as 0x000077.
        EXPECT_NE(failure.Message().find("high.bin: vérification : elle diffère à l'adresse "
                                         "0x000077"),
                  std::string::npos)
            << failure.Message();
    }
    // Shows that the first memory passed its check and the second was reached; with a single call
    // nothing would have been spoilt.
    EXPECT_EQ(temporaries, 2);
    EXPECT_EQ(ReadBytes("low.bin"), Bytes{1});
    EXPECT_EQ(ReadBytes("high.bin"), Bytes{2});
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"high.bin", "low.bin", "source.bin"}));
}

TEST_F(CliTest, EveryFileFailureNamesTheFileAndTheSystemsReason)
{
    WriteBytes("source.bin", PatternBytes(8192));
    fs::create_directory("folder");
    // Longer than the 255 that common file systems allow for one name, so the system itself
    // refuses it.
    const std::string longName(300, 'n');
    struct Case {
        std::vector<std::string> args;
        bool unprivileged;
        std::string err;
    };
    // The reasons are each system's own; Windows opens a folder as it
    // refuses any file, and has no full device of its own (Wine's is the
    // host's).
    const auto reason = [](const char* posix, const char* windows) {
        return std::string(kWindows ? windows : posix);
    };
    const std::string full = kFullDevice;
    const std::vector<Case> cases{
        {With(kSwapped, {"missing.bin", "out.bin"}), false,
         "missing.bin: " + reason("fichier ou dossier introuvable", "fichier introuvable")},
        {With(kSwapped, {"nowhere/missing.bin", "out.bin"}), false,
         "nowhere/missing.bin: " + reason("fichier ou dossier introuvable", "chemin introuvable")},
        {With(kSwapped, {"folder", "out.bin"}), false,
         "folder: " + reason("c'est un dossier", "accès refusé")},
        {With(kSwapped, {"source.bin", longName}), false, longName + ": nom de fichier trop long"},
        {{"--wiring", "missing.wiring", "source.bin", "out.bin"},
         false,
         "missing.wiring: " + reason("fichier ou dossier introuvable", "fichier introuvable")},
        // Writing into a device is tried only by an ordinary user.
        {With(kSwapped, {"source.bin", full}), !kWindows,
         full + ": plus de place sur le périphérique"},
    };
    for (const auto& [args, unprivileged, err] : cases) {
        CliRun run{args};
        run.unprivileged = unprivileged;
        const auto result = RunCli(run);
        // Status 2 stands for a failure met in the file system, where the tests above expect 1 for
        // content or arguments that are refused.
        EXPECT_EQ(result.status, 2) << err;
        // Compared whole, so a second line or a temporary's name in the message would fail the
        // test.
        EXPECT_EQ(result.err, "ravelpin-cli: " + err + "\n");
        EXPECT_FALSE(fs::exists("out.bin"));
    }
}

TEST_F(CliTest, WritesTheLongestNames)
{
    WriteBytes("source.bin", PatternBytes(8192));
    ASSERT_EQ(RunCli(With(kSwapped, {"source.bin", "burn.bin"})).status, 0);
    // With 255 characters there is no room left: a temporary named by adding anything to the
    // destination's name would be too long to create.
    const std::string longest(255, 'n');
    const auto named = RunCli(With(kSwapped, {"source.bin", longest}));
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(ReadBytes(longest), ReadBytes("burn.bin"));
}

TEST_F(CliTest, ReadsAndWritesNamesWithAccents)
{
    const Bytes source = PatternBytes(8192);
    WriteBytes("source.bin", source);
    ASSERT_EQ(RunCli(With(kSwapped, {"source.bin", "burn.bin"})).status, 0);
    WriteBytes("données d'usine.bin", source);
    const auto run = RunCli(With(kSwapped, {"données d'usine.bin", "mémoire à graver.bin"}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes("mémoire à graver.bin"), ReadBytes("burn.bin"));
    const auto missing = RunCli(With(kSwapped, {"absente é.bin", "x.bin"}));
    // Only the start is compared, as the reason after it depends on the system; what matters is
    // that the accented name comes back unaltered.
    EXPECT_NE(missing.err.find("ravelpin-cli: absente é.bin: "), std::string::npos) << missing.err;
}

TEST_F(CliTest, AnEmptyImageIsWrittenOnlyWhenAskedFor)
{
    // Just the end record: a valid HEX file that holds no data, next to a binary file of no bytes
    // at all.
    WriteBytes("empty.hex", {':', '0', '0', '0', '0', '0', '0', '0', '1', 'F', 'F', '\n'});
    WriteBytes("empty.bin", {});
    for (const char* source : {"empty.hex", "empty.bin"}) {
        EXPECT_EQ(RunCli({"-c", "4Ko", source, "out.bin"}).status, 1) << source;
        EXPECT_FALSE(fs::exists("out.bin"));
        const auto run = RunCli({"-c", "4Ko", "--allow-empty", source, "out.bin"});
        EXPECT_EQ(run.status, 0) << source << ": " << run.err;
        // With no data to place, the whole capacity of 4 KiB is filled with 0xFF.
        EXPECT_EQ(ReadBytes("out.bin"), Bytes(4096, 0xFF)) << source;
        // Without this, the second source would find the first one's image and fail the check that
        // a refusal writes nothing.
        fs::remove("out.bin");
    }
}

} // namespace
} // namespace ravelpin::testing
