/*
 * Runs the command line through RunCli and judges it by what a user sees: exit status, the two
 * output streams and the files left behind. The Capacity and WiringFile cases call the parsers
 * directly instead. Most command cases burn an image with a known wiring, then read it back,
 * convert it again or infer the wiring from the two images, and compare bytes. An inferred wiring
 * is often checked by burning with it again, because several wirings can give the same chip. In
 * these cases status 0 is a clear success, 3 a result with a reservation, 1 a refusal and 64 a
 * wrong use of the options.
 */
#include "cli_test_support.h"

#include "cli/capacity_name.h"
#include "cli/formats/wiring_file.h"
#include "microcontroller_view.h"

#include "remap/records/record_lines.h"
#include "remap/wiring/board_wiring.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <thread>

namespace ravelpin::testing {
namespace {

namespace fs = std::filesystem;

// Both streams are checked, so a notice that slips into an ordinary conversion fails here. A
// script that pipes the output relies on this silence.
TEST_F(CliTest, SpeaksOnStdoutOnlyWhenAsked)
{
    const auto help = RunCli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage : ravelpin-cli"), std::string::npos);
    const auto version = RunCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("ravelpin-cli 1.0.0.0\nCopyright (C) 2026 Ravelpin\n"
                                        "Licence GPLv3+ : GNU GPL version 3 ou ultérieure"))
        << version.out;

    // 8192 bytes fill the 8Ko chip of kSwapped exactly; a shorter source would bring a fill notice
    // on stderr and break the silence expected below.
    WriteBytes("source.bin", PatternBytes(8192));
    const auto run = RunCli(With(kSwapped, {"source.bin", "burn.hex"}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.empty());
    EXPECT_TRUE(run.err.empty());
    // A verified burn says what it checked: the sums of both images.
    const auto verified = RunCli(With(kSwapped, {"--verify", "source.bin", "burn.hex"}));
    EXPECT_EQ(verified.status, 0) << verified.err;
    EXPECT_TRUE(verified.out.starts_with("somme 0x")) << verified.out;
    EXPECT_TRUE(verified.err.empty());
}

// The expected number is the count of address lines, the base-2 logarithm of the size in bytes:
// 32Ko is 32768 bytes, or 2 to the power 15. A bare number is a size in bytes when it is a power
// of two in range, so 256 gives 8, whereas 2716 and 27256 are read as part numbers and give 11 and
// 15.
TEST(Capacity, ReadsTheSpellingsUsersType)
{
    const std::vector<std::pair<std::string, int>> read{
        {"32Ko", 15}, {"32ko", 15},  {"32K", 15},   {"32k", 15},    {"32KiB", 15},  {"32kib", 15},
        {"32KB", 15}, {"32kB", 15},  {"4Ko", 12},   {"1M", 20},     {"1Mo", 20},    {"1MiB", 20},
        {"16MB", 24}, {"128Ko", 17}, {"32768", 15}, {"0x8000", 15}, {" 64Ko ", 16},
        {"2K", 11},   {"1Ko", 10},   {"512o", 9},   {"256", 8},     {"0x100", 8},
        {"2716", 11}, {"27256", 15}, {"M27C256B-12F1", 15}, {"AT28C64B-15PU", 13},
        {"27C400", 19}, {"SST39SF040-70-4C-PHE", 19},
    };
    for (const auto& [text, lines] : read)
        EXPECT_EQ(cli::ParseCapacity(text).lines, lines) << text;
    // Each spelling breaks a different rule: 3Ko is no power of two, 128 lies under the 256-byte
    // minimum and 32M over the largest size, a small b means bits, and a hexadecimal number takes
    // no suffix. The last is 2 to the power 32 times 1024, which 32-bit arithmetic would wrap to
    // 0.
    for (const char* text : {"3Ko", "128", "128o", "32M", "32Kb", "256kb", "1Mb", "32Kbit", "0x8000K",
                             "32KiBx", "K", "", "-32K", "4294967296K"})
        EXPECT_THROW(cli::ParseCapacity(text), InputRefusal) << text;
    // Gives the text of the refusal, or an empty text when the capacity is accepted, so that a
    // wrong acceptance fails the comparison below.
    const auto refusal = [](const char* text) {
        try {
            cli::ParseCapacity(text);
        } catch (const InputRefusal& refused) {
            return std::string(refused.what());
        }
        return std::string();
    };
    // 27C257 has the shape of a part number but is not a known one, so the message must offer
    // close names and the way to give a plain size. The whole text is compared, order of the
    // suggestions included.
    EXPECT_EQ(refusal("27C257"), "capacité inconnue « 27C257 » : mémoire inconnue ; les plus "
                                 "proches : 27C256, 27256, 28C256 ; sinon, donnez sa capacité "
                                 "(32Ko, 1Mo)");
    // A part number also says how wide the memory is; a size leaves it open.
    const std::vector<std::pair<std::string, int>> widths{
        {"M27C1024-10F1", 16}, {"27C256", 8}, {"27C400", 0}, {"32Ko", 0}};
    // A width of 0 means undecided. The 27C400 gives it too, so a part number does not always
    // settle the width, and a caller must still handle 0 after accepting one.
    for (const auto& [text, width] : widths)
        EXPECT_EQ(cli::ParseCapacity(text).width, width) << text;
}

TEST_F(CliTest, HelpSaysWhatIsRequiredAndTheDefaults)
{
    const auto help = RunCli({"--help"});
    for (const char* said :
         {"--capacity ou --wiring est exigé", "D0,D1,D2,D3,D4,D5,D6,D7", "défaut 0xFF",
          "--allow-empty", "--input-format", "un comptage (S5, S6) en dernier", "0x1A"})
        EXPECT_NE(help.out.find(said), std::string::npos) << said;
    // Every line fits a terminal of 80 columns, counted in characters.
    for (const auto& run : {help, RunCli({"--version"})}) {
        size_t column = 0;
        for (const char c : run.out) {
            // Bytes of the form 10xxxxxx continue a UTF-8 character and add nothing: the é of «
            // défaut » takes two bytes but one column. A newline puts the count back to 0.
            column = c == '\n' ? 0 : column + ((static_cast<unsigned char>(c) & 0xC0) != 0x80);
            EXPECT_LE(column, 79u) << run.out.substr(0, run.out.find('\n', 0));
            // One failure is enough for an output; without this exit, each further character of a
            // long line would report its own.
            if (column > 79)
                break;
        }
    }
}

// The options a manual page describes are those --help names: none
// missing, none more; and the page gives the exit statuses.
void ExpectTheOptionsOf(const std::string& manual, const std::string& help)
{
    // The page escapes its hyphens: "\-\-fill".
    const std::string unescaped = std::regex_replace(manual, std::regex(R"(\\-)"), "-");
    // Collects the option names of a text into a set, so order and repetition do not count. A long
    // name must end in a letter, which leaves out a trailing hyphen. A short one must follow the
    // start of the text, a blank, a comma or a parenthesis, so the hyphen inside a compound word
    // is not taken for an option.
    const auto options = [](const std::string& text) {
        std::set<std::string> found;
        const std::regex option(R"((--[a-z][a-z-]*[a-z])|(?:^|[\s,(])(-[a-zA-Z])\b)");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
             it != std::sregex_iterator(); ++it)
            found.insert((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
        return found;
    };
    // Font changes must go before the search: in \fB-c the character before the hyphen is a B, and
    // the pattern for short options would miss it.
    const std::regex bold(R"(\\f[BRI])");
    EXPECT_EQ(options(std::regex_replace(unescaped, bold, "")), options(help));
    // Each status must stand alone on a .B line of the page's source, so a digit somewhere in the
    // prose does not satisfy the check.
    for (const char* status : {"0", "1", "2", "3", "64"})
        EXPECT_NE(manual.find(".B " + std::string(status) + "\n"), std::string::npos) << status;
}

// Every option --help names, the manual pages (French and English) describe,
// and the other way round, so that they never drift apart.
TEST_F(CliTest, TheManualPagesDescribeExactlyTheOptionsOfHelp)
{
    const std::string help = RunCli({"--help"}).out;
    for (const char* language : {"fr", "en"}) {
        SCOPED_TRACE(language);
        // The pages are read from the source tree through a path fixed at build time, not from the
        // directory the test runs in.
        std::ifstream page(RAVELPIN_SOURCE_DIR "/doc/man/" + std::string(language) +
                           "/ravelpin-cli.1");
        const std::string manual{std::istreambuf_iterator<char>(page), {}};
        // A page that cannot be opened reads as an empty text; stopping here gives a clearer
        // failure than a difference between two sets of options.
        ASSERT_FALSE(manual.empty());
        ExpectTheOptionsOf(manual, help);
    }
}

TEST_F(CliTest, ReadsStandardInputAndWritesStandardOutput)
{
    const Bytes source = PatternBytes(8192);
    WriteBytes("source.bin", source);
    // The same conversion through named files serves as the reference for the piped one.
    ASSERT_EQ(RunCli(With(kSwapped, {"source.bin", "burn.bin"})).status, 0);
    // A hyphen stands for standard input in first place and for standard output in second. The
    // output must equal the file byte for byte, so a notice or a newline translation on that
    // stream would corrupt the image.
    const auto piped = RunCli(CliRun(With(kSwapped, {"-", "-"}), AsText(source)));
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, AsText(ReadBytes("burn.bin")));

    // A hyphen has no extension to suggest a format, so -O names it. The output must start with a
    // record mark and hold the Intel HEX end-of-file record, without which a programmer may take
    // the file as cut short.
    const auto hex = RunCli(CliRun(With(kSwapped, {"-O", "ihex", "-", "-"}), AsText(source)));
    EXPECT_EQ(hex.out.substr(0, 1), ":");
    EXPECT_NE(hex.out.find(":00000001FF"), std::string::npos);
}

TEST_F(CliTest, FillsAShortBinaryWithOneNoticeOrRefusesItWhenStrict)
{
    WriteBytes("short.bin", Bytes(1000, 0x11));
    // No -a or -d is given, so each line goes to the pin of its own number, and the output is the
    // source itself followed by 3096 bytes of the default fill.
    const auto filled = RunCli({"-c", "4Ko", "short.bin", "out.bin"});
    EXPECT_EQ(filled.status, 0);
    // The whole of stderr is compared: the notice must come once, and nothing else with it.
    EXPECT_EQ(filled.err, "ravelpin-cli: short.bin: avis : la source fait 1000 octets ; "
                          "complétée jusqu'à 4Ko avec 0xFF\n");
    Bytes expected(4096, 0xFF);
    std::fill_n(expected.begin(), 1000, 0x11);
    EXPECT_EQ(ReadBytes("out.bin"), expected);

    const auto strict = RunCli({"-c", "4Ko", "--strict", "short.bin", "strict.bin"});
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.err.find("la source fait 1000 octets, moins que la capacité (4Ko)"),
              std::string::npos);
    // A refusal must leave no destination behind, or a later step could burn a file that was never
    // completed.
    EXPECT_FALSE(fs::exists("strict.bin"));
}

TEST_F(CliTest, AWiringFileWrittenFromOptionsGivesTheSameImage)
{
    WriteBytes("source.bin", PatternBytes(8192));
    // With --write-wiring and no image names, the command only writes the wiring and converts
    // nothing.
    const auto written = RunCli(With(kSwapped, {"--write-wiring", "board.wiring"}));
    ASSERT_EQ(written.status, 0) << written.err;
    const Bytes file = ReadBytes("board.wiring");
    const std::string text(file.begin(), file.end());
    EXPECT_NE(text.find("\n8Ko\n"), std::string::npos);
    // The memory's pin stands on the left and the line it receives on the right: A0 = A1 means
    // that pin A0 of the chip is wired to line A1.
    EXPECT_NE(text.find("A0 = A1\n"), std::string::npos);
    EXPECT_NE(text.find("D7 = D0\n"), std::string::npos);

    ASSERT_EQ(RunCli(With(kSwapped, {"source.bin", "options.bin"})).status, 0);
    const auto fromFile = RunCli({"--wiring", "board.wiring", "source.bin", "file.bin"});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    // The same source goes through the options and through the file written from them; equal
    // images show that the file lost nothing of the wiring.
    EXPECT_EQ(ReadBytes("file.bin"), ReadBytes("options.bin"));
}

TEST_F(CliTest, InvertedLinesAndTiedPinsFromOptionsOrAFile)
{
    // A12 held high: the microcontroller reaches 4 KiB of the 8 KiB chip, and
    // its line A12 reaches no pin, so what it must see repeats past 4 KiB.
    Bytes source = PatternBytes(4096, 3);
    source.insert(source.end(), source.begin(), source.end());
    WriteBytes("source.bin", source);
    // Entry n of each list is what pin n of the memory receives, so the 13 address entries match
    // the 8192 bytes of the chip. A slash marks an inverted line, and VCC in last place holds A12
    // high.
    const std::vector<std::string> wiring{"-c", "8Ko",
                                          "-a", "/A1,A0,A2,A3,/A4,A5,A6,A7,A8,A9,A10,A11,VCC",
                                          "-d", "/D7,D1,D2,D3,D4,D5,D6,/D0"};
    ASSERT_EQ(RunCli(With(wiring, {"--write-wiring", "board.wiring"})).status, 0);
    const std::string text = AsText(ReadBytes("board.wiring"));
    for (const char* line : {"\nA0 = /A1\n", "\nA12 = VCC\n", "\nD0 = /D7\n", "\nD7 = /D0\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    const auto fromOptions = RunCli(With(wiring, {"--verify", "source.bin", "options.bin"}));
    ASSERT_EQ(fromOptions.status, 0) << fromOptions.err;
    const auto fromFile =
        RunCli({"--wiring", "board.wiring", "--verify", "source.bin", "file.bin"});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    const Bytes burnt = ReadBytes("file.bin");
    EXPECT_EQ(burnt, ReadBytes("options.bin"));
    const auto board = std::get<BoardWiring>(cli::ReadWiringFile(text));
    // Reads the burnt image through the parsed wiring with a library call, so the result does not
    // rest on the command's own --verify alone.
    EXPECT_EQ(MicrocontrollerView(burnt, board), source);
    // The half that A12 held high keeps out of reach is erased...
    EXPECT_EQ(Bytes(burnt.begin(), burnt.begin() + 4096), Bytes(4096, 0xFF));
    // ...or, asked for, a copy of the other.
    ASSERT_EQ(RunCli(With(wiring, {"--fill", "mirror", "source.bin", "mirror.bin"})).status, 0);
    const Bytes mirrored = ReadBytes("mirror.bin");
    EXPECT_EQ(Bytes(mirrored.begin(), mirrored.begin() + 4096),
              Bytes(burnt.begin() + 4096, burnt.end()));

    // The way back starts from the chip image, whose lower half is erased, and must still give all
    // 8192 bytes: both halves of the source come from the upper half of the chip.
    const auto back =
        RunCli({"--wiring", "board.wiring", "--descramble", "--verify", "file.bin", "back.bin"});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(ReadBytes("back.bin"), source);

    // A fixed level cannot be inverted, and below, a data pin cannot be tied to one. Both are
    // mistakes in the options, hence 64 and not the 1 given for a bad file.
    const auto inverted = RunCli({"-c", "4Ko", "-a", "A0,/GND", "source.bin", "x.bin"});
    EXPECT_EQ(inverted.status, 64);
    EXPECT_NE(inverted.err.find("ligne inconnue « GND »"), std::string::npos) << inverted.err;
    const auto tiedData =
        RunCli({"-c", "4Ko", "-d", "GND,D1,D2,D3,D4,D5,D6,D7", "source.bin", "x.bin"});
    EXPECT_EQ(tiedData.status, 64);
}

TEST_F(CliTest, InferFindsTheWiringOrSaysWhyNot)
{
    // The pattern fills the whole chip, leaving no erased region where two wirings could look
    // alike; this is what lets the test expect status 0 and one exact answer.
    WriteBytes("image.bin", PatternBytes(32768, 6));
    const std::vector<std::string> truth{"-c", "32Ko",
                                         "-a", "A3,/A1,A0,A2,A4,A5,A6,A7,A8,A9,A10,A11,A12,A14,A13",
                                         "-d", "D7,/D1,D2,D3,D4,D5,D6,D0"};
    ASSERT_EQ(RunCli(With(truth, {"image.bin", "chip.bin"})).status, 0);
    ASSERT_EQ(RunCli(With(truth, {"--write-wiring", "truth.wiring"})).status, 0);

    // The first image is what the microcontroller must see, the second what the chip holds. No -c
    // is needed, as both files have the full 32768 bytes.
    const auto solved = RunCli({"--infer", "image.bin", "chip.bin"});
    EXPECT_EQ(solved.status, 0) << solved.err;
    // The listing adds remarks that the file written from options lacks, so only the wiring itself
    // is compared.
    EXPECT_EQ(Uncommented(solved.out), Uncommented(AsText(ReadBytes("truth.wiring"))));
    // Each line says how many bytes its closest other choice would change.
    EXPECT_NE(solved.out.find("\nA0 = A3       # sinon "), std::string::npos) << solved.out;
    EXPECT_NE(solved.out.find(" octets changeraient\nA1 = /A1"), std::string::npos);
    // With --descramble the two names change places, chip first, as in a conversion. The answer
    // must keep the same direction, pin on the left, and the file must match the earlier listing
    // to the byte, remarks included.
    const auto reversed = RunCli(
        {"--infer", "--descramble", "chip.bin", "image.bin", "--write-wiring", "found.wiring"});
    EXPECT_EQ(reversed.status, 0) << reversed.err;
    EXPECT_EQ(AsText(ReadBytes("found.wiring")), solved.out);

    // Firmware in the first 2 KiB, the rest erased: the top lines select
    // erased bytes only, and any choice among them burns the same chip.
    Bytes firmware(32768, 0xFF);
    const Bytes code = PatternBytes(2048, 7);
    std::copy(code.begin(), code.end(), firmware.begin());
    WriteBytes("firmware.bin", firmware);
    ASSERT_EQ(RunCli(With(truth, {"firmware.bin", "burnt.bin"})).status, 0);
    const auto doubtful = RunCli({"--infer", "firmware.bin", "burnt.bin"});
    EXPECT_EQ(doubtful.status, 3) << doubtful.err;
    EXPECT_NE(doubtful.out.find(": indiscernables avec cette image"), std::string::npos);
    // The listing from standard output, doubts included, must be usable as a wiring file. The test
    // compares the chip it burns and not its lines, since other lines would be just as right.
    WriteBytes("found.wiring", Bytes(doubtful.out.begin(), doubtful.out.end()));
    ASSERT_EQ(RunCli({"--wiring", "found.wiring", "firmware.bin", "again.bin"}).status, 0);
    EXPECT_EQ(ReadBytes("again.bin"), ReadBytes("burnt.bin"));

    // A pattern from another seed has no wiring that leads to it from the image, so the answer
    // must be a refusal and not the least bad guess.
    WriteBytes("other.bin", PatternBytes(32768, 8));
    const auto unexplained = RunCli({"--infer", "image.bin", "other.bin"});
    EXPECT_EQ(unexplained.status, 1);
    EXPECT_NE(unexplained.err.find("aucun câblage n'explique « other.bin »"), std::string::npos)
        << unexplained.err;
    // Asking for the wiring while giving it is a contradiction in the options, so it is refused as
    // wrong use.
    EXPECT_EQ(RunCli({"--infer", "--wiring", "truth.wiring", "image.bin", "chip.bin"}).status, 64);
}

// A firmware shorter than the chip is filled as a conversion fills it, and
// its wiring found; a read-back shorter than the chip is no read-back.
TEST_F(CliTest, InferFillsAShortFirmwareButNotAShortReadBack)
{
    WriteBytes("mon.bin", PatternBytes(1911, 9));
    const std::vector<std::string> truth{"-c", "4Ko", "-a", "A1,A0,A2,A3,A4,A5,A6,A7,A8,A9,A11,A10",
                                         "-d", "D0,D1,D2,D3,D4,D5,D7,D6"};
    ASSERT_EQ(RunCli(With(truth, {"mon.bin", "chip.bin"})).status, 0);
    // Here -c is needed, because 1911 bytes do not tell the size of the chip. The firmware gets
    // 2185 bytes of 0xFF, as when chip.bin was made, and the same notice.
    const auto found = RunCli({"--infer", "-c", "4Ko", "mon.bin", "chip.bin"});
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_NE(found.err.find("mon.bin: avis : la source fait 1911 octets"), std::string::npos)
        << found.err;
    WriteBytes("found.wiring", Bytes(found.out.begin(), found.out.end()));
    ASSERT_EQ(RunCli({"--wiring", "found.wiring", "mon.bin", "again.bin"}).status, 0);
    EXPECT_EQ(ReadBytes("again.bin"), ReadBytes("chip.bin"));

    Bytes cut = ReadBytes("chip.bin");
    // The missing end of a read-back is unknown, not erased; filling it would invent evidence for
    // or against a wiring.
    cut.resize(3000);
    WriteBytes("cut.bin", cut);
    const auto refused = RunCli({"--infer", "-c", "4Ko", "mon.bin", "cut.bin"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("cut.bin: la source fait 3000 octets, moins que la capacité"),
              std::string::npos)
        << refused.err;
}

// A worn chip, a hundred flipped bytes in 8 KiB: every line is still decided
// by hundreds of bytes, so the wiring is written, with the faults named.
TEST_F(CliTest, InferGivesTheWiringOfAWornChip)
{
    WriteBytes("image.bin", PatternBytes(8192, 4));
    ASSERT_EQ(RunCli(With(kSwapped, {"image.bin", "chip.bin"})).status, 0);
    Bytes worn = ReadBytes("chip.bin");
    // The last index is 99 times 81, or 8019, within the 8192 bytes, and no index comes twice, so
    // exactly 100 bytes differ. Each flip touches bit 2 alone, which loads all the errors onto a
    // single data line.
    for (size_t f = 0; f < 100; ++f)
        worn[f * 81] ^= 0x04;
    WriteBytes("worn.bin", worn);
    const auto found = RunCli({"--infer", "image.bin", "worn.bin", "--write-wiring", "w"});
    EXPECT_EQ(found.status, 3) << found.err;
    EXPECT_NE(AsText(ReadBytes("w")).find("# 100 octets sur 8192 diffèrent de la relecture"),
              std::string::npos);
    ASSERT_EQ(RunCli({"--wiring", "w", "image.bin", "again.bin"}).status, 0);
    // The comparison is with the chip before the damage: the wiring must explain the intended
    // content and not absorb the faults.
    EXPECT_EQ(ReadBytes("again.bin"), ReadBytes("chip.bin"));
}

TEST_F(CliTest, InferTellsAFaultyChipAndWritesNoDoubtfulWiring)
{
    WriteBytes("image.bin", PatternBytes(16384, 3));
    const std::vector<std::string> truth{"-c", "16Ko",
                                         "-a", "/A13,A1,A0,A2,A4,A5,A6,A7,A8,A9,A10,A11,A12,A3",
                                         "-d", "D1,D0,D2,D3,/D4,D5,D6,D7"};
    ASSERT_EQ(RunCli(With(truth, {"image.bin", "chip.bin"})).status, 0);
    Bytes flipped = ReadBytes("chip.bin");
    // Two separate bits at known addresses: the report must count 2 bytes and name 0x000100 first,
    // the lower of the two.
    flipped[0x100] ^= 0x20;
    flipped[0x2345] ^= 0x01;
    WriteBytes("flipped.bin", flipped);
    const auto nearly = RunCli({"--infer", "image.bin", "flipped.bin", "--write-wiring", "w1"});
    EXPECT_EQ(nearly.status, 3) << nearly.err;
    const std::string written = AsText(ReadBytes("w1"));
    EXPECT_NE(written.find("# 2 octets sur 16384 diffèrent de la relecture : mémoire ou support "
                           "défectueux ?\n# premiers octets fautifs : 0x000100 (lu "),
              std::string::npos)
        << written;
    ASSERT_EQ(RunCli({"--wiring", "w1", "image.bin", "again.bin"}).status, 0);
    EXPECT_EQ(ReadBytes("again.bin"), ReadBytes("chip.bin"));

    // A data pin that always reads 1: the line that reads it cannot be
    // trusted, so the wiring is shown but not written.
    Bytes stuck = ReadBytes("chip.bin");
    // Setting bit 4 in every byte leaves pin D4 constant. Such a pin no longer shows which line it
    // is wired to, nor whether that line is inverted.
    for (uint8_t& byte : stuck)
        byte |= 0x10;
    WriteBytes("stuck.bin", stuck);
    const auto undecided = RunCli({"--infer", "image.bin", "stuck.bin", "--write-wiring", "w2"});
    EXPECT_EQ(undecided.status, 1);
    EXPECT_NE(undecided.out.find("# broche D4 de la mémoire bloquée à 1 ; D4 qui la lit"),
              std::string::npos)
        << undecided.out;
    EXPECT_NE(undecided.err.find("« w2 » n'est pas écrit"), std::string::npos) << undecided.err;
    EXPECT_FALSE(std::filesystem::exists("w2"));

    // Two address pins stuck while reading: both named, with the lines
    // they receive, the rest solved.
    Bytes quarter = ReadBytes("chip.bin");
    // The mask 0x204 covers bits 2 and 9: each address is read with A2 at 0 and A9 at 1, so 0x000
    // and 0x004 both give the byte at 0x200. The copy can be made in place because an address
    // already of that form maps to itself and never changes.
    for (size_t a = 0; a < quarter.size(); ++a)
        quarter[a] = quarter[(a & ~size_t{0x204}) | 0x200];
    WriteBytes("quarter.bin", quarter);
    const auto halfRead = RunCli({"--infer", "image.bin", "quarter.bin"});
    EXPECT_EQ(halfRead.status, 1);
    // In the wiring above, pin A2 receives A0 and pin A9 receives A9, hence the two lines named.
    // Nothing tells which goes to which pin, so the result stays a refusal even though the other
    // lines are solved.
    EXPECT_NE(halfRead.out.find("# broches A2, A9 de la mémoire : la relecture ne change avec "
                                "aucune, elles sont bloquées ; les lignes A0, A9 leur vont dans "
                                "un ordre et avec des inverseurs incertains\n"),
              std::string::npos)
        << halfRead.out;
    // Lines away from the stuck pins must still come out right, inverters included.
    EXPECT_NE(halfRead.out.find("A0 = /A13 "), std::string::npos) << halfRead.out;
    EXPECT_NE(halfRead.out.find("D4 = /D4 "), std::string::npos) << halfRead.out;
}

// A program padded to its socket's size, the socket's top pin held high:
// the held pin is found where only it explains the read-back, with the fill
// the conversion needs, and its level left open where the halves are alike.
TEST_F(CliTest, InferFindsAHeldTopPin)
{
    Bytes padded = PatternBytes(8192, 6);
    // The padding is 0xFF and not a second copy of the program. The conversion must still accept
    // it although line A13 reaches no pin.
    padded.resize(16384, 0xFF);
    WriteBytes("padded.bin", padded);
    const std::vector<std::string> board{"-c", "16Ko",
                                         "-a", "A1,A0,A2,A3,A4,A5,A6,A7,A8,A9,A11,A10,A12,VCC",
                                         "-d", "D0,D1,D2,D3,D4,D5,D7,D6"};
    // The fill of 0x00 makes the case clear. With 0xFF the chip would hold padding below and
    // program above, which A13 = /A13 explains just as well; zeros in the lower half fit only a
    // held pin.
    ASSERT_EQ(RunCli(With(board, {"-f", "0x00", "padded.bin", "zeros.bin"})).status, 0);
    const auto zeros = RunCli({"--infer", "padded.bin", "zeros.bin", "--write-wiring", "w"});
    EXPECT_EQ(zeros.status, 0) << zeros.err;
    const std::string written = AsText(ReadBytes("w"));
    EXPECT_NE(written.find("\nA13 = VCC "), std::string::npos) << written;
    EXPECT_NE(written.find("# broche A13 de la mémoire : tenue à 1 (VCC) ; la moitié de la "
                           "mémoire qu'elle rend inaccessible tient 0x00 (convertissez avec "
                           "--fill 0x00)\n"),
              std::string::npos)
        << written;
    // The wiring alone does not give the chip back: the fill named in the remark must be given
    // again, or the unreachable half would hold 0xFF.
    ASSERT_EQ(RunCli({"--wiring", "w", "-f", "0x00", "padded.bin", "again.bin"}).status, 0);
    EXPECT_EQ(ReadBytes("again.bin"), ReadBytes("zeros.bin"));

    // With a mirror fill both halves are the same, so VCC and GND would burn the same chip. The
    // level is then a guess, which explains status 3, and the test checks the image and not the
    // level written.
    ASSERT_EQ(RunCli(With(board, {"-f", "mirror", "padded.bin", "copied.bin"})).status, 0);
    const auto copied = RunCli({"--infer", "padded.bin", "copied.bin", "--write-wiring", "w2"});
    EXPECT_EQ(copied.status, 3) << copied.err;
    EXPECT_NE(copied.err.find("la relecture ne dit pas à quel niveau des broches sont tenues"),
              std::string::npos)
        << copied.err;
    ASSERT_EQ(RunCli({"--wiring", "w2", "-f", "mirror", "padded.bin", "again.bin"}).status, 0);
    EXPECT_EQ(ReadBytes("again.bin"), ReadBytes("copied.bin"));
}

// A real monitor at an odd place of a chip erased to 0x00, under a top pin
// held low: the half of the chip the pin keeps holds the monitor, the other
// the fill. The held pin is found, and the monitor placed in its half.
TEST_F(CliTest, InferFindsAHeldPinAboveAMonitorAtAnOffset)
{
    // copy_file throws if the destination exists, and another test copies to the same name, so
    // each test must start in a directory that does not hold it yet.
    std::filesystem::copy_file(RAVELPIN_SOURCE_DIR "/tests/fixtures/jmon.bin", "jmon.bin");
    const Bytes monitor = ReadBytes("jmon.bin");
    Bytes image(256 * 1024, 0x00);
    // The monitor is 2 KiB long and ends before 0x1EB00, under the middle of the chip at 0x20000.
    // It therefore lies in the half that stays in reach when A17 is held low.
    std::copy(monitor.begin(), monitor.end(), image.begin() + 0x1E300);
    WriteBytes("image.bin", image);
    const std::vector<std::string> board{
        "-c", "256Ko", "-a", "A16,A1,A9,A5,A4,A13,A12,A7,A10,A14,A15,A11,A0,A3,A6,A8,A2,GND",
        "-d", "D7,D6,D1,D4,D0,D5,D2,D3"};
    ASSERT_EQ(RunCli(With(board, {"image.bin", "chip.bin"})).status, 0);
    const auto found = RunCli({"--infer", "image.bin", "chip.bin", "--write-wiring", "w"});
    // Most of the image is zeros and leaves little to tell some lines apart, so the answer comes
    // with a reservation; the chip burnt again at the end shows that it still works.
    EXPECT_EQ(found.status, 3) << found.err;
    const std::string written = AsText(ReadBytes("w"));
    EXPECT_NE(written.find("\nA17 = GND "), std::string::npos) << written;
    ASSERT_EQ(RunCli({"--wiring", "w", "image.bin", "again.bin"}).status, 0);
    EXPECT_EQ(ReadBytes("again.bin"), ReadBytes("chip.bin"));
}

// A 2716's 2 KiB and a 256-byte PROM: converted, written as records, read
// back and their wiring found, as any other chip.
TEST_F(CliTest, SmallChipsConvertAndGiveTheirWiring)
{
    std::filesystem::copy_file(RAVELPIN_SOURCE_DIR "/tests/fixtures/jmon.bin", "jmon.bin");
    WriteBytes("prom.bin", PatternBytes(256, 7));
    struct Chip {
        const char* image;
        std::vector<std::string> board;
    };
    const Chip chips[] = {
        {"jmon.bin", {"-c", "2Ko", "-a", "A3,A1,/A0,A2,A4,A5,A10,A7,A8,A9,A6", "-d",
                      "D0,D1,D2,D3,D4,D5,D7,D6"}},
        {"prom.bin", {"-c", "256o", "-a", "A7,A6,A5,A4,A3,A2,A1,A0", "-d", "D1,D0,D2,D3,D4,D5,D6,/D7"}},
    };
    // The second round writes over the files of the first, so the command must replace existing
    // destinations, wiring file included.
    for (const Chip& chip : chips) {
        ASSERT_EQ(RunCli(With(chip.board, {chip.image, "chip.hex"})).status, 0) << chip.image;
        // The way back reads the chip from its record file, so an address or length lost in the
        // records would show in back.bin.
        ASSERT_EQ(RunCli(With(chip.board, {"--descramble", "chip.hex", "back.bin"})).status, 0);
        EXPECT_EQ(ReadBytes("back.bin"), ReadBytes(chip.image)) << chip.image;
        ASSERT_EQ(RunCli(With(chip.board, {chip.image, "chip.bin"})).status, 0);
        const auto found = RunCli({"--infer", chip.image, "chip.bin", "--write-wiring", "w"});
        // Either status is accepted: so few bytes may leave a choice open, and what counts is that
        // the wiring burns the same chip.
        EXPECT_TRUE(found.status == 0 || found.status == 3) << chip.image << ": " << found.err;
        ASSERT_EQ(RunCli({"--wiring", "w", chip.image, "again.bin"}).status, 0) << chip.image;
        EXPECT_EQ(ReadBytes("again.bin"), ReadBytes("chip.bin")) << chip.image;
    }
}

TEST_F(CliTest, ProbeImagesShowTheWholeWiring)
{
    // The same capacity and seed must give the same probe in any format; the name's extension
    // chooses records or raw bytes. A user can thus burn one file and compare with another.
    ASSERT_EQ(RunCli({"--make-probe", "probe.hex", "-c", "8K", "--seed", "5"}).status, 0);
    EXPECT_EQ(AsText(ReadBytes("probe.hex")).substr(0, 1), ":");
    ASSERT_EQ(RunCli({"--make-probe", "probe.bin", "-c", "8K", "--seed", "5"}).status, 0);
    ASSERT_EQ(RunCli({"-c", "8K", "probe.hex", "fromhex.bin"}).status, 0);
    EXPECT_EQ(ReadBytes("fromhex.bin"), ReadBytes("probe.bin"));
    // Without --seed the image differs from that of seed 5, which shows that the option has an
    // effect.
    ASSERT_EQ(RunCli({"--make-probe", "other.bin", "-c", "8K"}).status, 0);
    EXPECT_NE(ReadBytes("other.bin"), ReadBytes("probe.bin"));

    // Burnt as it is and read through the board, the probe gives the wiring.
    const std::vector<std::string> truth{"-c", "8K",
                                         "-a", "A12,A1,/A0,A2,A4,A5,A6,A7,A8,A9,A10,A11,A3",
                                         "-d", "D6,D0,D2,D3,D4,D5,D1,/D7"};
    // Descrambling the probe gives what the microcontroller would read from a chip burnt with it,
    // so seen.bin stands for a dump made on the board.
    ASSERT_EQ(RunCli(With(truth, {"--descramble", "probe.bin", "seen.bin"})).status, 0);
    ASSERT_EQ(RunCli(With(truth, {"--write-wiring", "truth.wiring"})).status, 0);
    const auto found = RunCli({"--infer", "seen.bin", "probe.bin"});
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(Uncommented(found.out), Uncommented(AsText(ReadBytes("truth.wiring"))));

    // Combined with --infer, the new probe needs no -c: it takes the 8 KiB of the images compared.
    // It must equal the earlier probe of the same seed.
    const auto withInfer =
        RunCli({"--infer", "seen.bin", "probe.bin", "--make-probe", "next.s19", "--seed", "5"});
    EXPECT_EQ(withInfer.status, 0) << withInfer.err;
    ASSERT_EQ(RunCli({"-c", "8K", "next.s19", "fromsrec.bin"}).status, 0);
    EXPECT_EQ(ReadBytes("fromsrec.bin"), ReadBytes("probe.bin"));

    // The four mistakes are a probe without a capacity, a seed without a probe, a negative seed,
    // and a probe together with a conversion. Only the first entry spells out its type; the others
    // take theirs from it.
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"--make-probe", "p.bin"},
          {"--seed", "3", "-c", "8K", "probe.bin", "x.bin"},
          {"--make-probe", "p.bin", "-c", "8K", "--seed", "-1"},
          {"--make-probe", "p.bin", "-c", "8K", "probe.bin", "x.bin"}})
        EXPECT_EQ(RunCli(wrong).status, 64) << wrong.front();
    // The content is kept before the call, so that a refusal given after the input was already
    // overwritten would still be caught.
    const Bytes seen = ReadBytes("seen.bin");
    EXPECT_EQ(RunCli({"--infer", "seen.bin", "probe.bin", "--make-probe", "seen.bin"}).status, 1);
    EXPECT_EQ(ReadBytes("seen.bin"), seen);
}

TEST(WiringFile, ReadsCommentsAndDefaultsAndNamesTheLineAtFault)
{
    // One text gathers the liberties allowed: blank lines, indents, remarks after a value, no
    // blanks around the equals sign and small letters. Pin A4 is not named and keeps line A4.
    const auto wiring = std::get<BoardWiring>(
        cli::ReadWiringFile("# board 12\n\n  16Ko  # the chip\nA3 = A7\nA7=A3\nd0 = d5\nD5 = D0\n"));
    EXPECT_EQ(wiring.lines, 14);
    EXPECT_EQ(wiring.address[3], 7);
    EXPECT_EQ(wiring.address[7], 3);
    EXPECT_EQ(wiring.address[4], 4);
    EXPECT_EQ(wiring.data[0], 5);
    EXPECT_EQ(wiring.data[5], 0);

    struct Bad {
        std::string text;
        uint64_t line; // 0: the file as a whole
        std::string message;
    };
    // Each text has one fault, and the line expected is counted from 1. The limit on address pins
    // follows the bus: 8Ko in 16-bit words is 4096 words, hence A0 to A11. In the same way 256o
    // would leave only 128 words, under the 256 that 512o gives.
    const std::vector<Bad> bad{
        {"8Ko\nA3 = A7\nA3 = A4\n", 3, "A3 déjà donnée ligne 2"},
        {"8Ko\nA3 = C7\n", 2, "ligne inconnue « C7 »"},
        {"8Ko\nA3 A7\n", 2, "« A3 A7 » n'est ni une capacité ni une ligne « A3 = A7 »"},
        {"8Ko\nX3 = A7\n", 2, "« X3 » n'est pas une broche"},
        {"8Ko\n4Ko\n", 2, "capacité donnée deux fois"},
        {"A3 = A7\n", 0, "capacité manquante"},
        {"8Ko\nD8 = D1\n", 2, "D8 : une mémoire de 8 bits n'a que D0 à D7 ; pour un bus de 16 bits"},
        {"8Ko\nD1 = D9\n", 2, "D9 : une mémoire de 8 bits n'a que D0 à D7"},
        {"8Ko\n16 bits\nD16 = D1\n", 3, "ligne inconnue « D16 »"},
        {"8Ko\n[D8-D15]\nA1 = A2\n", 2, "ajoutez une ligne « 16 bits »"},
        {"8Ko\n16 bits\n[D8-D15]\nD1 = D2\n", 4, "les lignes de données valent pour les deux"},
        {"8Ko\n16 bits\nA12 = A2\n", 3, "A12 : la mémoire n'a que les broches A0 à A11"},
        {"8Ko\n16 bits\n[D0-D7]\nA1 = A2\nA1 = A3\n", 5, "A1 déjà donnée ligne 4"},
        {"8Ko\n16 bits\n8 bits\n", 3, "largeur donnée deux fois"},
        {"256o\n16 bits\n", 0, "512o au moins"},
        {"8Ko\n" + std::string(2000, ' ') + "A1 = A2\n", 2, "ligne trop longue"},
    };
    // A fault on a line must arrive as a LineRefusal with its number. One that reaches the second
    // handler has no line to show, so its row must say 0.
    for (const auto& [text, line, message] : bad) {
        try {
            cli::ReadWiringFile(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const LineRefusal& failure) {
            EXPECT_EQ(failure.Line(), line) << text;
            EXPECT_NE(failure.Message().find(message), std::string::npos) << failure.Message();
        } catch (const InputRefusal& failure) {
            EXPECT_EQ(line, 0u) << text;
            EXPECT_NE(failure.Message().find(message), std::string::npos) << failure.Message();
        }
    }
}

TEST(WiringFile, ReadsBackAsItselfWhateverItsNotesHold)
{
    // The wiring uses each feature the file can express: swapped address and data lines, a tied
    // pin and an inverter on either side, so a loss in any of them shows.
    BoardWiring wiring = IdentityWiring(15);
    std::swap(wiring.address[0], wiring.address[1]);
    wiring.address[14] = kTiedHigh;
    wiring.addressInverted = 1u << 3;
    std::swap(wiring.data[0], wiring.data[7]);
    wiring.dataInverted = 1u << 5;
    // Only the first 15 address entries are compared: a chip of 32Ko has no further pins, so the
    // file says nothing of the others.
    const auto same = [&](const BoardWiring& read) {
        return read.lines == wiring.lines &&
               std::equal(wiring.address.begin(), wiring.address.begin() + 15,
                          read.address.begin()) &&
               read.data == wiring.data && read.addressInverted == wiring.addressInverted &&
               read.dataInverted == wiring.dataInverted;
    };
    // What a design's pin or net name may hold, byte by byte, and a name far
    // longer than a line.
    std::vector<std::string> names{"U2." + std::string(3000, 'x') + " A0"};
    // Each of the 256 byte values takes its turn inside a name that looks like pins. A newline,
    // for one, would put the rest of the name on a line of its own, which the reader would refuse.
    // The byte goes through a std::string of length 1, since a C string would end at the zero
    // byte.
    for (int byte = 0; byte < 256; ++byte)
        names.push_back("U2.10 A" + std::string(1, static_cast<char>(byte)) +
                        "0 \xE2\x86\x92 U1.2");
    for (const std::string& name : names) {
        cli::WiringNotes notes;
        // Every pin gets the note, so a line that breaks on it cannot be hidden by one that does
        // not.
        notes.address.assign(15, name);
        notes.data.fill(name);
        const std::string text = cli::WiringFileText(wiring, notes);
        try {
            EXPECT_TRUE(same(std::get<BoardWiring>(cli::ReadWiringFile(text)))) << text;
        } catch (const InputRefusal& refusal) {
            ADD_FAILURE() << refusal.Message() << "\n" << text;
        }
    }
}

TEST_F(CliTest, AWiringFileWithABadLineIsRefused)
{
    WriteBytes("source.bin", PatternBytes(8192));
    WriteBytes("board.wiring", {'8', 'K', 'o', '\n', 'A', '1', ' ', '=', ' ', 'A', '9', '9', '\n'});
    const auto run = RunCli({"--wiring", "board.wiring", "source.bin", "out.bin"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("ravelpin-cli: board.wiring:2: ligne inconnue « A99 »"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists("out.bin"));
}

TEST_F(CliTest, RefusesTheSourceAsDestination)
{
    WriteBytes("source.bin", PatternBytes(8192));
    // The second name is spelt differently on purpose: comparing the two texts would miss that
    // they are one file, and the source would be overwritten.
    const auto same = RunCli(With(kSwapped, {"source.bin", "./source.bin"}));
    EXPECT_EQ(same.status, 1);
    EXPECT_NE(same.err.find("Le fichier de destination est identique au fichier source"),
              std::string::npos);
    // Leaving out the destination is wrong use, with 64, and must not be confused with the refusal
    // above.
    EXPECT_EQ(RunCli(With(kSwapped, {"source.bin"})).status, 64);
}

} // namespace
} // namespace ravelpin::testing
