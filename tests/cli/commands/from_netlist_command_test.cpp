/*
 * Builds boards in memory, writes them out as design files and checks that --from-netlist finds
 * the wiring between a memory and its processor, following the nets through latches, buffers,
 * inverters and page registers. Several tests repeat this for each of kDesignFormats. What is
 * found is compared with a wiring typed by hand, both as text and as burnt bytes. The last tests
 * cover the limits: the design is never overwritten, a wiring file that disagrees is reported line
 * by line, and a partial answer ends with status 3 and burns nothing.
 */
#include "cli_test_support.h"
#include "design/design_board.h"

#include <filesystem>

namespace ravelpin::testing {
namespace {

// A multiplexed bus through a latch, the top line through an inverter, two
// data lines crossed.
Board LatchedBoard()
{
    Board board;
    std::vector<std::string> cpu;
    std::vector<std::string> memory;
    std::vector<std::string> latch;
    for (int i = 0; i < 8; ++i) {
        cpu.push_back("AD" + std::to_string(i));
        latch.push_back("D" + std::to_string(i));
        latch.push_back("Q" + std::to_string(i));
    }
    for (int k = 8; k < 16; ++k)
        cpu.push_back("A" + std::to_string(k));
    // The order of the names matters: the reports number a pin by its place in its part's list,
    // from 1. The fifteen address names come first, so O5 is pin 15 + 5 + 1 = 21, the U2.21 that
    // the comparison test expects.
    for (int k = 0; k < 15; ++k)
        memory.push_back("A" + std::to_string(k));
    for (int p = 0; p < 8; ++p)
        memory.push_back("O" + std::to_string(p));
    board.Add("U1", "Z80", cpu);
    board.Add("U2", "27C256", memory);
    board.Add("U5", "74HC573", latch);
    board.Add("U6", "74HC04", {"1A", "1Y"});
    for (int i = 0; i < 8; ++i) {
        const std::string n = std::to_string(i);
        const std::string crossed = std::to_string(i == 2 ? 5 : i == 5 ? 2 : i);
        // One net carries both halves of the multiplexed bus: the data go straight to the memory's
        // outputs, while the address passes through the latch and comes out on /LA.
        board.Connect("/AD" + n, {{"U1", "AD" + n}, {"U5", "D" + n}, {"U2", "O" + crossed}});
        board.Connect("/LA" + n, {{"U5", "Q" + n}, {"U2", "A" + n}});
    }
    for (int k = 8; k < 14; ++k)
        board.Connect("/A" + std::to_string(k),
                      {{"U1", "A" + std::to_string(k)}, {"U2", "A" + std::to_string(k)}});
    // Pin A14 receives the processor's A14 inverted. The /A14 net must stay the last one
    // connected, because the refusal test drops it with nets.pop_back() to cut the inverter's
    // input.
    board.Connect("/NA14", {{"U2", "A14"}, {"U6", "1Y"}});
    board.Connect("/A14", {{"U6", "1A"}, {"U1", "A14"}});
    return board;
}

// The wiring of LatchedBoard by hand. -a gives the line behind each memory pin; -d gives the
// memory pin behind each processor data line, so its third entry, D5, says that line D2 reaches
// O5. The data list must stay at index 5, where the comparison test replaces it.
const std::vector<std::string> kTyped{"-c", "32Ko",
                                      "-a", "A0,A1,A2,A3,A4,A5,A6,A7,A8,A9,A10,A11,A12,A13,/A14",
                                      "-d", "D0,D1,D5,D3,D4,D2,D6,D7"};
// The file has this one name whatever format is written into it, so the format has to be told from
// the contents.
const std::vector<std::string> kFromBoard{"--from-netlist", "board.net", "--memory", "U2",
                                          "--cpu",          "U1"};

std::string AsText(const Bytes& bytes)
{
    return {bytes.begin(), bytes.end()};
}

void WriteText(const std::string& path, const std::string& text)
{
    WriteBytes(path, Bytes(text.begin(), text.end()));
}

TEST_F(CliTest, FromNetlistGivesTheWiringWithItsPathsAndTheSameBytes)
{
    for (DesignFormat format : kDesignFormats) {
        WriteText("board.net", Written(LatchedBoard(), format));
        // With neither an image nor a file to write, the wiring goes to standard output.
        const auto shown = RunCli(kFromBoard);
        ASSERT_EQ(shown.status, 0) << shown.err;
        ASSERT_EQ(RunCli(With(kTyped, {"--write-wiring", "typed.wiring"})).status, 0);
        // The board's version explains each line with its path in a comment, which the typed one
        // cannot have, so comments are removed before comparing.
        EXPECT_EQ(Uncommented(shown.out), Uncommented(AsText(ReadBytes("typed.wiring"))));
        EXPECT_NE(shown.out.find("A14 = /A14    # U2."), std::string::npos) << shown.out;

        WriteBytes("image.bin", PatternBytes(32768, 11));
        // Three routes must burn the same bytes: the typed options, the wiring file written from
        // the board, and the board used directly.
        ASSERT_EQ(RunCli(With(kTyped, {"image.bin", "typed.bin"})).status, 0);
        ASSERT_EQ(RunCli(With(kFromBoard, {"--write-wiring", "board.wiring"})).status, 0);
        ASSERT_EQ(
            RunCli({"--wiring", "board.wiring", "--verify", "image.bin", "viafile.bin"}).status, 0);
        ASSERT_EQ(RunCli(With(kFromBoard, {"image.bin", "direct.bin"})).status, 0);
        EXPECT_EQ(ReadBytes("viafile.bin"), ReadBytes("typed.bin"));
        EXPECT_EQ(ReadBytes("direct.bin"), ReadBytes("typed.bin"));
    }
}

// A 2716 of 2 KiB, its first two address lines crossed: a capacity below
// the window's.
TEST_F(CliTest, FromNetlistReadsASmallChip)
{
    Board board;
    std::vector<std::string> cpu;
    std::vector<std::string> memory;
    // Eleven address lines give 2^11 = 2048 bytes, the 2Ko expected below.
    for (int k = 0; k < 11; ++k) {
        cpu.push_back("A" + std::to_string(k));
        memory.push_back("A" + std::to_string(k));
    }
    for (int j = 0; j < 8; ++j) {
        cpu.push_back("D" + std::to_string(j));
        memory.push_back("O" + std::to_string(j));
    }
    board.Add("U1", "Z80", cpu);
    board.Add("U2", "2716", memory);
    // The expression 1 - k swaps the first two: line A0 goes to pin A1 and line A1 to pin A0.
    for (int k = 0; k < 11; ++k)
        board.Connect("/A" + std::to_string(k), {{"U1", "A" + std::to_string(k)},
                                                 {"U2", "A" + std::to_string(k < 2 ? 1 - k : k)}});
    for (int j = 0; j < 8; ++j)
        board.Connect("/D" + std::to_string(j),
                      {{"U1", "D" + std::to_string(j)}, {"U2", "O" + std::to_string(j)}});
    for (DesignFormat format : kDesignFormats) {
        WriteText("board.net", Written(board, format));
        const auto shown = RunCli(kFromBoard);
        ASSERT_EQ(shown.status, 0) << shown.err;
        // The first 28 characters are the capacity line, 4 with its newline, and three address
        // lines of 8, which is enough to see the crossing and the first straight line after it.
        EXPECT_EQ(Uncommented(shown.out).substr(0, 28), "2Ko\nA0 = A1\nA1 = A0\nA2 = A2\n")
            << shown.out;
    }
}

// A 68000 with two 27C256 on its 16-bit bus: U9 on D0-D7, its first two
// address lines crossed and its data through a '245; U8 on D8-D15 with two
// data lines crossed. The memories are named high first.
Board PairBoard()
{
    Board board;
    // The processor's address names start at A1, since a 68000 has no A0 pin: on a 16-bit bus that
    // line would only choose a byte within the word.
    board.Add("U1", "68000", Joined(Names("A", 1, 23), Names("D", 0, 15)));
    const std::vector<std::string> memory = Joined(Names("A", 0, 14), Names("O", 0, 7));
    board.Add("U8", "27C256", memory);
    board.Add("U9", "27C256", memory);
    board.Add("U5", "74HC245", Joined(Names("A", 1, 8), Names("B", 1, 8)));
    // Memory pin Ak therefore sits on line A(k+1). On U9 the first two are swapped: line A1 goes
    // to pin A1 and line A2 to pin A0.
    for (int k = 0; k < 15; ++k) {
        const std::string line = "A" + std::to_string(k + 1);
        board.Connect("/" + line, {{"U1", line},
                                   {"U8", "A" + std::to_string(k)},
                                   {"U9", "A" + std::to_string(k < 2 ? 1 - k : k)}});
    }
    for (int p = 0; p < 8; ++p) {
        const std::string n = std::to_string(p);
        // Bit p enters the '245 on A(p+1) and leaves on B(p+1), so U9's data pins are reached only
        // by crossing that part.
        board.Connect("/D" + n, {{"U1", "D" + n}, {"U5", "A" + std::to_string(p + 1)}});
        board.Connect("/BD" + n, {{"U5", "B" + std::to_string(p + 1)}, {"U9", "O" + n}});
        // For p = 1 this gives 8 + 6 = 14 and for p = 6 it gives 8 + 1 = 9: U8's O1 is on line D14
        // and its O6 on line D9.
        const std::string high = std::to_string(8 + (p == 1 ? 6 : p == 6 ? 1 : p));
        board.Connect("/D" + high, {{"U1", "D" + high}, {"U8", "O" + n}});
    }
    return board;
}

TEST_F(CliTest, FromNetlistGivesAPairsWiringAndTheSameMemories)
{
    // -d counts the pins of both memories in one row, D8 to D15 being those of the high one.
    // Without -a the address lines are straight, which is true of U8 but not of U9.
    const std::vector<std::string> typed{
        "-c", "27C256", "--byte-order", "big", "-d",
        "D0,D1,D2,D3,D4,D5,D6,D7,D8,D14,D10,D11,D12,D13,D9,D15"};
    // U8 is named first although it holds D8-D15, so the low and high places must come from the
    // data lines and not from the order of the names.
    const std::vector<std::string> fromBoard{"--from-netlist", "board.net", "--memory", "U8,U9",
                                             "--cpu", "U1"};
    WriteBytes("image.bin", PatternBytes(65536, 68));
    for (DesignFormat format : kDesignFormats) {
        WriteText("board.net", Written(PairBoard(), format));
        const auto shown = RunCli(fromBoard);
        ASSERT_EQ(shown.status, 0) << shown.err;
        // The capacity printed is that of the pair, 2 x 32768 = 65536 bytes.
        EXPECT_NE(shown.out.find("\n64Ko\n16 bits\n"), std::string::npos) << shown.out;
        // U9's crossing shows in the low section as A0 = A2, while U8's section begins with the
        // straight A0 = A1.
        EXPECT_NE(shown.out.find("\n[D0-D7]\nA0 = A2 "), std::string::npos) << shown.out;
        EXPECT_NE(shown.out.find("\n[D8-D15]\nA0 = A1 "), std::string::npos) << shown.out;
        EXPECT_NE(shown.out.find("\nD3 = D3       # U9."), std::string::npos) << shown.out;

        // Through the wiring file and straight from the board, the memories
        // are those of the wiring typed by hand, each with its own lines.
        const auto apart = RunCli({"-c", "27C256", "--byte-order", "big", "--pair", "tl.bin",
                                   "th.bin", "image.bin"});
        ASSERT_EQ(apart.status, 0) << apart.err;
        ASSERT_EQ(RunCli(With(fromBoard, {"--write-wiring", "board.wiring"})).status, 0);
        ASSERT_EQ(RunCli({"-w", "board.wiring", "--byte-order", "big", "--verify", "--pair",
                          "fl.bin", "fh.bin", "image.bin"})
                      .status,
                  0);
        ASSERT_EQ(RunCli(With(fromBoard, {"--byte-order", "big", "--pair", "dl.bin", "dh.bin",
                                          "image.bin"}))
                      .status,
                  0);
        EXPECT_EQ(ReadBytes("dl.bin"), ReadBytes("fl.bin"));
        EXPECT_EQ(ReadBytes("dh.bin"), ReadBytes("fh.bin"));
        // The high memory is wired as typed; the low one has A0 and A1
        // crossed, so its bytes differ from a straight one's.
        ASSERT_EQ(RunCli(With(typed, {"--pair", "yl.bin", "yh.bin", "image.bin"})).status, 0);
        EXPECT_EQ(ReadBytes("fh.bin"), ReadBytes("yh.bin"));
        EXPECT_NE(ReadBytes("fl.bin"), ReadBytes("yl.bin"));
        // The wiring file agrees with the board; the typed one does not.
        EXPECT_EQ(RunCli(With(fromBoard, {"--wiring", "board.wiring"})).status, 0);
    }
    // One memory of the pair alone: both are needed.
    const auto one = RunCli({"--from-netlist", "board.net", "--memory", "U8", "--cpu", "U1"});
    EXPECT_EQ(one.status, 1) << one.err;
    EXPECT_NE(one.err.find("--memory BASSE,HAUTE"), std::string::npos) << one.err;
    // The same memory named twice makes no pair either.
    const auto same = RunCli({"--from-netlist", "board.net", "--memory", "U9,U9", "--cpu", "U1"});
    EXPECT_EQ(same.status, 1) << same.err;
}

// A word-wide 27C1024 (D0-D15) on a 68000.
TEST_F(CliTest, FromNetlistGivesAWordWideMemorysWiring)
{
    Board board;
    board.Add("U1", "68000", Joined(Names("A", 1, 23), Names("D", 0, 15)));
    board.Add("U3", "27C1024", Joined(Names("A", 0, 15), Names("Q", 0, 15)));
    // Sixteen address pins, on lines A1 to A16, select 65536 words of two bytes: the 128Ko
    // expected below.
    for (int k = 0; k < 16; ++k)
        board.Connect("/A" + std::to_string(k + 1),
                      {{"U1", "A" + std::to_string(k + 1)}, {"U3", "A" + std::to_string(k)}});
    // The data bus is fully reversed, line D0 going to Q15, so a wiring assumed to be straight
    // could not pass.
    for (int j = 0; j < 16; ++j)
        board.Connect("/D" + std::to_string(j),
                      {{"U1", "D" + std::to_string(j)}, {"U3", "Q" + std::to_string(15 - j)}});
    for (DesignFormat format : kDesignFormats) {
        WriteText("board.net", Written(board, format));
        const auto shown = RunCli({"--from-netlist", "board.net", "--memory", "U3", "--cpu", "U1"});
        ASSERT_EQ(shown.status, 0) << shown.err;
        EXPECT_NE(shown.out.find("\n128Ko\n16 bits\nD0 = D15 "), std::string::npos) << shown.out;
        EXPECT_NE(shown.out.find("\nA0 = A1 "), std::string::npos) << shown.out;
        // A single memory has one set of address lines, so the sections that tell the two halves
        // of a pair apart must not appear.
        EXPECT_EQ(shown.out.find("[D0-D7]"), std::string::npos) << shown.out;
    }
}

// A Z80 with a 16 KiB window onto a 27C020: A14-A17 from a '574 page
// register fed by the data bus, its bits 0 and 1 crossed and bit 3 through
// an inverter; or, on the second board, from a '670 register file.
Board PagedBoard(const std::string& register_)
{
    Board board;
    board.Add("U1", "Z80", Joined(Names("A", 0, 15), Names("D", 0, 7)));
    board.Add("U2", "27C020", Joined(Names("A", 0, 17), Names("O", 0, 7)));
    // Both kinds of register get the same pin names and nets, so the two boards differ only by the
    // part's name, and that alone must change the outcome.
    board.Add("U7", register_, Joined(Joined(Names("D", 0, 7), Names("Q", 0, 7)), {"CLK", "OE"}));
    board.Add("U6", "74HC04", {"1A", "1Y"});
    for (int k = 0; k < 14; ++k)
        board.Connect("/A" + std::to_string(k),
                      {{"U1", "A" + std::to_string(k)}, {"U2", "A" + std::to_string(k)}});
    for (int j = 0; j < 8; ++j)
        board.Connect("/D" + std::to_string(j), {{"U1", "D" + std::to_string(j)},
                                                 {"U2", "O" + std::to_string(j)},
                                                 {"U7", "D" + std::to_string(j)}});
    // Input Dn of the register is on data line Dn, so output Qn carries bank bit Bn. Pins A14 to
    // A17 get Q1, Q0, Q2 and the inverse of Q3, which the wiring writes as B1, B0, B2 and /B3.
    board.Connect("/BA14", {{"U7", "Q1"}, {"U2", "A14"}});
    board.Connect("/BA15", {{"U7", "Q0"}, {"U2", "A15"}});
    board.Connect("/BA16", {{"U7", "Q2"}, {"U2", "A16"}});
    board.Connect("/B3", {{"U7", "Q3"}, {"U6", "1A"}});
    board.Connect("/BA17", {{"U6", "1Y"}, {"U2", "A17"}});
    return board;
}

TEST_F(CliTest, FromNetlistGivesPageRegisterBitsAsBankBits)
{
    const std::vector<std::string> typed{
        "-c", "27C020", "-a", "A0,A1,A2,A3,A4,A5,A6,A7,A8,A9,A10,A11,A12,A13,B1,B0,B2,/B3"};
    // Eighteen address pins give 2^18 = 262144 bytes: sixteen banks of 16384, chosen by the four
    // bank bits.
    WriteBytes("image.bin", PatternBytes(262144, 27));
    ASSERT_EQ(RunCli(With(typed, {"image.bin", "typed.bin"})).status, 0);
    for (DesignFormat format : kDesignFormats) {
        WriteText("board.net", Written(PagedBoard("74HC574"), format));
        const auto shown = RunCli(kFromBoard);
        ASSERT_EQ(shown.status, 0) << shown.err;
        EXPECT_NE(shown.out.find("\nA14 = B1      # U2."), std::string::npos) << shown.out;
        EXPECT_NE(shown.out.find("\nA17 = /B3     # U2."), std::string::npos) << shown.out;
        ASSERT_EQ(RunCli(With(kFromBoard, {"--write-wiring", "board.wiring"})).status, 0);
        ASSERT_EQ(RunCli({"-w", "board.wiring", "--verify", "image.bin", "file.bin"}).status, 0);
        ASSERT_EQ(RunCli(With(kFromBoard, {"image.bin", "direct.bin"})).status, 0);
        EXPECT_EQ(ReadBytes("file.bin"), ReadBytes("typed.bin"));
        EXPECT_EQ(ReadBytes("direct.bin"), ReadBytes("typed.bin"));

        // A register file's word depends on its own address inputs: named,
        // and left to the user.
        WriteText("board.net", Written(PagedBoard("74LS670"), format));
        const auto file = RunCli(kFromBoard);
        // Status 3 marks a partial answer: the wiring is still printed, with a question mark for
        // the pin left unresolved.
        EXPECT_EQ(file.status, 3) << file.err;
        EXPECT_NE(file.err.find("pilotée par U7 (74LS670, registre de pages"), std::string::npos)
            << file.err;
        EXPECT_NE(file.out.find("\nA14 = ?"), std::string::npos) << file.out;
    }
}

TEST_F(CliTest, FromNetlistNeverWritesOverTheDesign)
{
    // The text is kept so that the file can be compared with it after each attempt.
    const std::string design = LatchedBoard().EagleSchematic();
    WriteText("board.sch", design);
    WriteBytes("fw.bin", PatternBytes(32768));
    const std::vector<std::string> board{"--from-netlist", "board.sch", "--memory", "U2",
                                         "--cpu",          "U1"};
    // The design is aimed at under its own name, under another spelling of the same path, and as
    // the output of a conversion. The second case fails if the names are only compared as text.
    for (const auto& args :
         {With(board, {"--write-wiring", "board.sch"}),
          With(board, {"--write-wiring", "./board.sch"}), With(board, {"fw.bin", "board.sch"})}) {
        const auto run = RunCli(args);
        EXPECT_EQ(run.status, 1) << args.back() << ": " << run.err;
        EXPECT_NE(run.err.find("est identique à « board.sch »"), std::string::npos) << run.err;
        EXPECT_EQ(AsText(ReadBytes("board.sch")), design);
    }
}

TEST_F(CliTest, FromNetlistComparesWithAWiringFile)
{
    WriteText("board.net", LatchedBoard().KicadNetlist());
    ASSERT_EQ(RunCli(With(kTyped, {"--write-wiring", "typed.wiring"})).status, 0);
    const auto same = RunCli(With(kFromBoard, {"--wiring", "typed.wiring"}));
    EXPECT_EQ(same.status, 0) << same.err;
    // The verdict goes to standard error; standard output is kept for the differences, so it stays
    // empty when there are none.
    EXPECT_EQ(same.out, "");
    EXPECT_NE(same.err.find("« typed.wiring » correspond à « board.net »"), std::string::npos);

    std::vector<std::string> wrong = kTyped;
    // Straight data lines replace the crossed ones, so D2 and D5 are the only lines that differ.
    wrong[5] = "D0,D1,D2,D3,D4,D5,D6,D7";
    ASSERT_EQ(RunCli(With(wrong, {"--write-wiring", "wrong.wiring"})).status, 0);
    const auto differ = RunCli(With(kFromBoard, {"--wiring", "wrong.wiring"}));
    EXPECT_EQ(differ.status, 1);
    // Each difference gives the processor line, the pin named by the file, the pin found on the
    // board and the path that proves it. The escaped bytes are the UTF-8 arrow between the two
    // ends of the path.
    EXPECT_EQ(
        differ.out,
        "D2 : « wrong.wiring » dit D2, « board.net » dit D5 (U2.21 O5 \xE2\x86\x92 U1.3 AD2)\n"
        "D5 : « wrong.wiring » dit D5, « board.net » dit D2 (U2.18 O2 \xE2\x86\x92 U1.6 AD5)\n");
    EXPECT_NE(differ.err.find("2 différence(s)"), std::string::npos) << differ.err;
}

TEST_F(CliTest, FromNetlistRefusalsNameTheFileThePartAndTheNet)
{
    Board board = LatchedBoard();
    board.nets.pop_back(); // the inverter's input goes nowhere
    WriteText("board.net", board.KicadNetlist());
    // A partial answer: the lines resolved, each with its path, the other
    // one unknown and named with the part that drives it (status 3).
    const auto unresolved = RunCli(With(kFromBoard, {"--write-wiring", "partial.wiring"}));
    EXPECT_EQ(unresolved.status, 3);
    EXPECT_NE(unresolved.err.find(
                  "board.net: des broches de U2 ne se résolvent pas :\n  U2 A14 (/NA14) : "
                  "pilotée par U6 (74HC04)"),
              std::string::npos)
        << unresolved.err;
    const std::string partial = AsText(ReadBytes("partial.wiring"));
    // A13 is the fourteenth name on both parts (on the processor after AD0-AD7 and A8-A12), hence
    // U2.14 and U1.14.
    EXPECT_NE(partial.find("\nA13 = A13     # U2.14 A13 \xE2\x86\x92 U1.14 A13\n"), std::string::npos)
        << partial;
    EXPECT_NE(partial.find("\nA14 = ?       # U2 A14 (/NA14) : pilotée par U6 (74HC04)"),
              std::string::npos)
        << partial;
    // It burns nothing: neither straight from the board nor as a file.
    WriteBytes("fw.bin", PatternBytes(32768, 3));
    const auto burn = RunCli(With(kFromBoard, {"fw.bin", "x.bin"}));
    EXPECT_EQ(burn.status, 1);
    EXPECT_NE(burn.err.find("un câblage partiel ne peut programmer une mémoire"),
              std::string::npos)
        << burn.err;
    // The refusal must come before the output is created, so that no file is left which could be
    // taken for a burnable image.
    EXPECT_FALSE(std::filesystem::exists("x.bin"));
    // The file written above keeps its question mark, so it is refused as well until someone
    // completes that line.
    const auto fromFile = RunCli({"--wiring", "partial.wiring", "fw.bin", "x.bin"});
    EXPECT_EQ(fromFile.status, 1);
    EXPECT_NE(fromFile.err.find("A14 = ? : ligne inconnue, à compléter d'après la carte"),
              std::string::npos)
        << fromFile.err;
    EXPECT_FALSE(std::filesystem::exists("x.bin"));

    // Status 64 marks options that do not go together, where 1 marks input that cannot be used.
    // The cases are a design without --memory, --memory without a design, a typed -a beside the
    // board, and --cpu-address beside --cpu.
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"--from-netlist", "board.net", "--cpu", "U1"},
          {"--memory", "U2", "-c", "32K", "a.bin", "b.bin"},
          {"--from-netlist", "board.net", "--memory", "U2", "--cpu", "U1", "-a", "A0"},
          {"--from-netlist", "board.net", "--memory", "U2", "--cpu", "U1", "--cpu-address",
           "P1.0-Q1.7"}})
        EXPECT_EQ(RunCli(wrong).status, 64) << wrong[0] << " " << wrong[1];
    // The options are right this time and the file can be read, but it is no known design, hence
    // status 1.
    WriteText("notes.txt", "nothing to see");
    const auto notDesign = RunCli({"--from-netlist", "notes.txt", "--memory", "U2", "--cpu", "U1"});
    EXPECT_EQ(notDesign.status, 1);
    EXPECT_NE(notDesign.err.find("notes.txt: ni netlist KiCad"), std::string::npos)
        << notDesign.err;
}

} // namespace
} // namespace ravelpin::testing
