/*
 * Checks conversions for a 16-bit processor, whose words are held by a pair of 8-bit memories or
 * by one word-wide chip. The expected result is worked out apart from the command: a WordWiring
 * built by hand goes with the burnt files to MicrocontrollerWords, and the words it reads must be
 * those WordsOf takes from the image in the stated byte order. The same wirings are also passed
 * through wiring files and found again by --infer from a burnt probe. The last test lists the
 * commands that are refused and checks that they leave no output behind.
 */
#include "cli_test_support.h"

#include "microcontroller_words.h"

#include "cli/formats/wiring_file.h"

#include "remap/wiring/word_wiring.h"

#include <filesystem>

namespace ravelpin::testing {
namespace {

namespace fs = std::filesystem;

// A 68000 board with two 27C256: each memory's A0 on the processor's A1, the
// lines shuffled and some through inverters, and data lines that cross from
// one memory to the other.
const std::vector<std::string> kPairAddress{
    "-a", "A2,A1,/A3,A4,A5,A6,A15,A8,A9,A10,A11,A12,/A13,A14,A7"};
// Entry n is the memory pin reached by processor line Dn: line D10 reaches pin D13 through an
// inverter, and line D14 reaches pin D8.
const std::vector<std::string> kPairData{
    "-d", "D0,D1,D2,D3,D4,D5,D6,D7,D15,D14,/D13,D12,D11,D10,D8,D9"};

// The same wiring as kPairAddress and kPairData, as a structure. The two must be changed together,
// or the test below compares the command with another board.
WordWiring PairWiring()
{
    WordWiring wiring = IdentityWordWiring(15);
    wiring.chips[0].address = {2, 1, 3, 4, 5, 6, 15, 8, 9, 10, 11, 12, 13, 14, 7};
    // Address inversions are counted by memory pin: bits 2 and 12 stand for /A3 on pin A2 and /A13
    // on pin A12.
    wiring.chips[0].inverted = 1u << 2 | 1u << 12;
    wiring.data = {0, 1, 2, 3, 4, 5, 6, 7, 15, 14, 13, 12, 11, 10, 8, 9};
    // Data inversions are counted by processor line, so /D13 in the eleventh place sets bit 10,
    // not bit 13.
    wiring.dataInverted = 1u << 10;
    return wiring;
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> args;
    for (const auto& part : parts)
        args.insert(args.end(), part.begin(), part.end());
    return args;
}

TEST_F(CliTest, APairOfScrambledMemoriesGivesTheProcessorItsWords)
{
    // 65536 bytes fill two memories of 32768, half of each word in each.
    const Bytes image = PatternBytes(65536, 68);
    WriteBytes("image.bin", image);
    const auto run = RunCli(Joined({{"-c", "27C256", "--byte-order", "big", "--pair", "low.bin",
                                     "high.bin", "--verify"},
                                    kPairAddress, kPairData, {"image.bin"}}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(fs::file_size("low.bin"), 32768u);
    EXPECT_EQ(fs::file_size("high.bin"), 32768u);
    EXPECT_EQ(MicrocontrollerWords({ReadBytes("low.bin"), ReadBytes("high.bin")}, PairWiring()),
              WordsOf(image, true));
    EXPECT_NE(run.out.find("mémoire D0-D7 à programmer  low.bin\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("mémoire D8-D15 à programmer  high.bin\n"), std::string::npos);

    // Read back from the two memories, and as records.
    const auto back = RunCli(Joined({{"-r", "-c", "32K", "--byte-order", "big", "--pair",
                                      "low.bin", "high.bin"},
                                     kPairAddress, kPairData, {"back.hex"}}));
    ASSERT_EQ(back.status, 0) << back.err;
    const auto binary = RunCli({"-c", "64K", "back.hex", "back.bin"});
    ASSERT_EQ(binary.status, 0) << binary.err;
    EXPECT_EQ(ReadBytes("back.bin"), image);

    // The other byte order swaps what each memory holds.
    ASSERT_EQ(RunCli({"-c", "27C256", "--byte-order", "little", "--pair", "l2.bin", "h2.bin",
                      "image.bin"})
                  .status,
              0);
    // In little-endian order the low memory takes the even bytes: word 1 puts image[2] in low[1]
    // and image[3] in high[1]. No wiring is given here, so the addresses are unchanged.
    Bytes low(32768), high(32768);
    for (size_t w = 0; w < low.size(); ++w)
        low[w] = image[2 * w], high[w] = image[2 * w + 1];
    EXPECT_EQ(ReadBytes("l2.bin"), low);
    EXPECT_EQ(ReadBytes("h2.bin"), high);
}

TEST_F(CliTest, AWordWideMemoryConvertsFromOptionsAndFromItsWiringFile)
{
    // 131072 bytes are 65536 words, one for each state of the sixteen address pins.
    const Bytes image = PatternBytes(131072, 1024);
    WriteBytes("image.bin", image);
    const std::vector<std::string> board{
        "-c",
        "27C1024",
        "-a",
        "A16,/A1,A2,A3,A4,A5,A6,A7,A8,A9,A10,A11,A12,A13,A14,A15",
        "-d",
        "D8,D9,D10,D11,D12,D13,D14,D15,/D0,D1,D2,D3,D4,D5,D6,D7"};
    ASSERT_EQ(RunCli(Joined({board, {"--write-wiring", "board.wiring"}})).status, 0);
    const std::string text = AsText(ReadBytes("board.wiring"));
    EXPECT_NE(text.find("\n128Ko\n16 bits\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nA0 = A16\nA1 = /A1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nD8 = /D0\n"), std::string::npos) << text;

    // The two byte orders differ on purpose: the image is little-endian while the chip's file is
    // written high byte first, so mixing them up would show.
    const auto fromOptions = RunCli(
        Joined({board, {"--byte-order", "little", "--chip-byte-order", "big", "--verify",
                        "image.bin", "options.bin"}}));
    ASSERT_EQ(fromOptions.status, 0) << fromOptions.err;
    EXPECT_TRUE(fromOptions.out.starts_with("somme des octets 0x")) << fromOptions.out;
    EXPECT_NE(fromOptions.out.find("mémoire de 16 bits à programmer  options.bin\n"),
              std::string::npos);
    const auto fromFile = RunCli({"-w", "board.wiring", "--byte-order", "little",
                                  "--chip-byte-order", "big", "image.bin", "file.hex"});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    // The HEX output is turned into binary first, so that the wiring file's result can be compared
    // byte for byte with that of the options.
    ASSERT_EQ(RunCli({"-c", "128K", "file.hex", "file.bin"}).status, 0);
    const Bytes chip = ReadBytes("options.bin");
    EXPECT_EQ(ReadBytes("file.bin"), chip);

    WordWiring wiring = IdentityWordWiring(16);
    // Pin A0 takes line A16 and the other pins Ak take line Ak, where the identity wiring has pin
    // Ak on line A(k+1).
    wiring.chips[0].address[0] = 16;
    for (int k = 1; k < 16; ++k)
        wiring.chips[0].address[static_cast<size_t>(k)] = k;
    // The value 2 is bit 1, the inverter on pin A1.
    wiring.chips[0].inverted = 2;
    wiring.data = {8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7};
    wiring.dataInverted = 1u << 8;
    // The last argument says that the chip's file holds the high byte first, as --chip-byte-order
    // big wrote it.
    EXPECT_EQ(MicrocontrollerWords({chip}, wiring, true), WordsOf(image, false));
}

TEST_F(CliTest, APairWiredApartIsReadFromItsWiringFile)
{
    const Bytes image = PatternBytes(16384, 2);
    WriteBytes("image.bin", image);
    // Pins A4 and A5 exchanged on the low memory, A0 and A1 on the high one.
    const std::string_view text("16Ko\n16 bits\nD3 = /D11\nD11 = D3\n"
                                "[D0-D7]\nA4 = /A6\nA5 = A5\n"
                                "[D8-D15]\nA0 = A2\nA1 = A1\n");
    WriteBytes("pair.wiring", Bytes(text.begin(), text.end()));
    const auto run = RunCli({"-w", "pair.wiring", "--byte-order", "little", "--verify", "--pair",
                             "low.bin", "high.bin", "image.bin"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Thirteen address pins, as each memory holds half of the 16384 bytes, 8192 = 2^13.
    WordWiring wiring = IdentityWordWiring(13);
    // The copy must be made before the lines are changed, so that both memories start from the
    // straight wiring and then receive only their own exchanges.
    wiring.chips.push_back(wiring.chips[0]);
    // 16 is bit 4, for the inverter on this memory's pin A4.
    wiring.chips[0].address[4] = 6, wiring.chips[0].address[5] = 5, wiring.chips[0].inverted = 16;
    wiring.chips[1].address[0] = 2, wiring.chips[1].address[1] = 1;
    wiring.data[3] = 11, wiring.data[11] = 3, wiring.dataInverted = 8;
    EXPECT_EQ(MicrocontrollerWords({ReadBytes("low.bin"), ReadBytes("high.bin")}, wiring),
              WordsOf(image, false));


    // Written out, the file keeps each memory's own lines.
    const std::string written = cli::WiringFileText(wiring);
    EXPECT_NE(written.find("\n[D0-D7]\nA0 = A1\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\n[D8-D15]\nA0 = A2\n"), std::string::npos) << written;
    const BusWiring again = cli::ReadWiringFile(written);
    ASSERT_TRUE(std::holds_alternative<WordWiring>(again));
    EXPECT_EQ(std::get<WordWiring>(again).chips, wiring.chips);
    EXPECT_EQ(std::get<WordWiring>(again).data, wiring.data);
    EXPECT_EQ(std::get<WordWiring>(again).dataInverted, wiring.dataInverted);
}

// The wiring a probe burnt through a pair is found again, written and used:
// the memories it burns are those read back.
TEST_F(CliTest, InferenceFindsAPairsWiringFromItsReadBack)
{
    ASSERT_EQ(RunCli({"-c", "27C256", "--make-probe", "probe.bin"}).status, 0);
    EXPECT_EQ(fs::file_size("probe.bin"), 32768u);
    // The probe is made again at 16K because it will be split over two 8K memories; the 32K one
    // above only checks the size.
    ASSERT_EQ(RunCli({"-c", "16K", "--make-probe", "probe.bin"}).status, 0);
    ASSERT_EQ(RunCli(Joined({{"-c", "8K", "--byte-order", "big", "--pair", "low.bin", "high.bin"},
                             {"-a", "A2,A1,/A3,A4,A5,A6,A13,A8,A9,A10,A11,A12,A7"},
                             kPairData, {"probe.bin"}}))
                  .status,
              0);
    // The command receives the probe and the two read-backs but no wiring, and has to work out the
    // lines and the inverters from the bytes.
    const auto found = RunCli({"--infer", "--byte-order", "big", "--pair", "low.bin", "high.bin",
                               "--write-wiring", "found.wiring", "probe.bin"});
    ASSERT_EQ(found.status, 0) << found.err;
    const std::string text = AsText(ReadBytes("found.wiring"));
    EXPECT_NE(text.find("\nD10 = /D13\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nA2 = /A3\n"), std::string::npos) << text;
    ASSERT_EQ(RunCli({"-w", "found.wiring", "--byte-order", "big", "--pair", "l2.bin", "h2.bin",
                      "probe.bin"})
                  .status,
              0);
    // The wiring found is judged by what it burns: it must give back the two memories exactly.
    EXPECT_EQ(ReadBytes("l2.bin"), ReadBytes("low.bin"));
    EXPECT_EQ(ReadBytes("h2.bin"), ReadBytes("high.bin"));

    // Another probe is no image of these memories.
    ASSERT_EQ(RunCli({"-c", "16K", "--make-probe", "other.bin", "--seed", "2"}).status, 0);
    const auto other = RunCli(
        {"--infer", "--byte-order", "big", "--pair", "low.bin", "high.bin", "other.bin"});
    EXPECT_EQ(other.status, 1) << other.out;
    EXPECT_NE(other.err.find("aucun câblage n'explique « low.bin » et « high.bin »"),
              std::string::npos)
        << other.err;
    // One word-wide memory, its image high byte first.
    ASSERT_EQ(RunCli(Joined({{"-c", "16K", "--byte-order", "big", "--chip-byte-order", "big"},
                             kPairData, {"probe.bin", "chip.bin"}}))
                  .status,
              0);
    const auto wide = RunCli({"--infer", "--byte-order", "big", "--chip-byte-order", "big",
                              "--write-wiring", "wide.wiring", "probe.bin", "chip.bin"});
    ASSERT_EQ(wide.status, 0) << wide.err;
    ASSERT_EQ(RunCli({"-w", "wide.wiring", "--byte-order", "big", "--chip-byte-order", "big",
                      "probe.bin", "chip2.bin"})
                  .status,
              0);
    EXPECT_EQ(ReadBytes("chip2.bin"), ReadBytes("chip.bin"));

    // Without --byte-order it is not known which byte of the probe belongs to which memory, so the
    // command is refused as incomplete.
    const auto unordered = RunCli({"--infer", "--pair", "low.bin", "high.bin", "probe.bin"});
    EXPECT_EQ(unordered.status, 64) << unordered.err;
}

TEST_F(CliTest, ASixteenBitCommandWithoutItsFactsIsRefused)
{
    WriteBytes("image.bin", PatternBytes(65536));
    // A single argument with the sixteen pins in order, kept apart to shorten the table.
    const std::vector<std::string> full{"D0,D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12,D13,D14,D15"};
    // Status 64 marks options that are missing or contradict each other. Status 1 marks
    // well-formed commands that fail on what they name: an output equal to another file, a pin on
    // line A0, or one pin on two data lines. The message is only a part of the text expected on
    // standard error.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"-c", "27C1024", "image.bin", "o.bin"}, 64, "précisez l'ordre de leurs octets"},
        {{"-c", "27C256", "--pair", "a.bin", "b.bin", "image.bin"}, 64, "--byte-order big"},
        {{"-c", "32K", "--byte-order", "big", "image.bin", "o.bin"}, 64,
         "le câblage est celui d'une mémoire de 8 bits"},
        {{"-c", "27C1024", "--byte-order", "big", "--pair", "a.bin", "b.bin", "image.bin"}, 64,
         "--capacity nomme une mémoire de 16 bits"},
        {{"-c", "27C256", "--byte-order", "big", "-d", full[0], "image.bin", "o.bin"}, 64,
         "--pair BASSE HAUTE"},
        {{"-c", "27C256", "--pair", "a.bin", "--byte-order", "big", "image.bin"}, 64,
         "--pair attend deux fichiers"},
        {{"-c", "27C256", "--byte-order", "big", "--pair", "a.bin", "a.bin", "image.bin"}, 1,
         "est identique à « a.bin »"},
        {{"-c", "27C256", "--byte-order", "big", "--pair", "image.bin", "b.bin", "image.bin"}, 1,
         "identique au fichier source"},
        {{"-c", "27C256", "--byte-order", "big", "--pair", "-", "-", "image.bin"}, 64,
         "une seule sortie"},
        {{"-c", "27C256", "--byte-order", "big", "--chip-byte-order", "big", "--pair", "a.bin",
          "b.bin", "image.bin"},
         64, "chaque mémoire d'une paire"},
        {{"-c", "27C1024", "--byte-order", "big", "-a",
          "A0,A2,A3,A4,A5,A6,A7,A8,A9,A10,A11,A12,A13,A14,A15,A16", "image.bin", "o.bin"},
         1, "la broche A0 est reliée à la ligne A0, qui choisit l'octet"},
        {{"-c", "64K", "--byte-order", "big", "-d",
          "D0,D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12,D13,D14,D9", "image.bin", "o.bin"},
         1, "la broche D9 est reliée aux lignes D9, D15"},
        {{"-c", "27C256", "-d", "D0,D1,D2,D3,D4,D5,D6,D9", "image.bin", "o.bin"}, 64,
         "une mémoire de 8 bits n'a que les broches D0 à D7"},
        {{"-c", "32K", "--write-wiring", "w", "--verify"}, 64, "--verify relit d'une conversion"},
    };
    // The label reads args[1] and args[2], so a case needs at least three arguments.
    for (const auto& c : cases) {
        const auto run = RunCli(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[1] << " " << c.args[2] << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // These are the output names used in the table; a refusal must come before the first of them
    // is created.
    for (const char* name : {"o.bin", "a.bin", "b.bin", "w"})
        EXPECT_FALSE(fs::exists(name)) << name;
}

} // namespace
} // namespace ravelpin::testing
