/*
 * Checks that a file converted for a scrambled memory reads correctly through the same wiring, and
 * that the command line and ConversionRun, the window's conversion, give the same bytes for it.
 * Seeded random wirings go to both sides, as --address and --data lists for one and as a
 * LineWiring for the other. The burnt files are compared with each other or read through
 * MicrocontrollerView, which gives the bytes as the processor sees them. Record sources, Intel HEX
 * and S-records, are checked the same way, for their bytes and for the texts that refuse them.
 */
#include "cli_test_support.h"
#include "microcontroller_view.h"
#include "recorded_reports.h"

#include "remap/conversion_run.h"
#include "remap/wiring/capacity_table.h"

namespace ravelpin::testing {
namespace {

TEST_F(CliTest, RoundTripsAndReadsThroughTheWiringAtEveryLineCount)
{
    // The fixed seed gives the same wirings at each run, so a failure can be reproduced.
    std::mt19937 random(2412);
    // Sizes go from 1 << 12 = 4096 bytes to 1 << 24 = 16777216 bytes, doubling with each address
    // line.
    for (size_t lines = 12; lines <= 24; ++lines) {
        const Bytes source = PatternBytes(size_t{1} << lines, static_cast<uint32_t>(lines));
        WriteBytes("source.bin", source);
        const std::vector<int> rows = RandomPermutation(lines, random);
        std::array<int, 8> data{0, 1, 2, 3, 4, 5, 6, 7};
        std::shuffle(data.begin(), data.end(), random);
        // The capacity is passed as a plain byte count here, where the other tests use names such
        // as 16Ko.
        const std::vector<std::string> wiring{"--capacity", std::to_string(source.size()),
                                              "--address",  LineList('A', rows),
                                              "--data",     LineList('D', data)};

        auto scramble = wiring;
        scramble.insert(scramble.end(), {"source.bin", "burn.bin"});
        const auto burnt = RunCli(scramble);
        ASSERT_EQ(burnt.status, 0) << burnt.err;
        EXPECT_TRUE(burnt.out.empty() && burnt.err.empty());
        // The burnt file is checked through the wiring before it is descrambled: a round trip
        // alone would also pass if both directions shared one mistake.
        ASSERT_EQ(MicrocontrollerView(ReadBytes("burn.bin"), rows, data), source)
            << lines << " lines";

        auto descramble = wiring;
        descramble.insert(descramble.end(), {"--descramble", "burn.bin", "back.bin"});
        ASSERT_EQ(RunCli(descramble).status, 0);
        ASSERT_EQ(ReadBytes("back.bin"), source) << lines << " lines";
    }
}

TEST_F(CliTest, GivesTheWindowsBytesForTheSameWiring)
{
    std::mt19937 random(5);
    for (int choice = 0; choice <= 4; ++choice) {
        const Bytes source = PatternBytes(static_cast<size_t>(CapacityTable(choice)), 77);
        WriteBytes("source.bin", source);
        for (int variant = 0; variant < 3; ++variant) {
            LineWiring wiring;
            wiring.CapacityChoice = choice;
            // Only the pins that vary at this capacity are shuffled, among themselves. The entries
            // above them keep their LineWiring defaults, yet the whole array is handed to the CLI,
            // which has to accept the longer list.
            const auto varying = static_cast<size_t>(VaryingAddressPins(choice));
            const auto shuffled = RandomPermutation(varying, random);
            std::copy(shuffled.begin(), shuffled.end(), wiring.AddressLine.begin());
            std::shuffle(wiring.DataPin.begin(), wiring.DataPin.end(), random);
            if (variant == 1) { // repeated lines add up, in the window and here alike
                // Pins A0 and A1 now share line A0, so the wiring is no permutation and cannot be
                // undone. That is why this test compares two outputs instead of making a round
                // trip.
                wiring.AddressLine[0] = wiring.AddressLine[1] = 0;
                wiring.AddressLine[2] = 1;
                wiring.DataPin[3] = wiring.DataPin[4];
            }
            if (variant == 2) // rows above the capacity are ignored by both
                wiring.AddressLine[15] = 3;

            RecordedReports reports;
            ConversionRun("source.bin", "window.bin", wiring, reports);
            // A conversion that succeeds reports one completion. When it does not, the first check
            // text explains why; the empty case is tested because checks[0] needs an element.
            ASSERT_EQ(reports.completions.size(), 1u)
                << (reports.checks.empty() ? "" : reports.checks[0]);
            const auto cli = RunCli({"-c", CapacityName(VaryingAddressPins(choice)), "-a",
                                     LineList('A', wiring.AddressLine), "-d",
                                     LineList('D', wiring.DataPin), "source.bin", "cli.bin"});
            ASSERT_EQ(cli.status, 0) << cli.err;
            EXPECT_EQ(ReadBytes("cli.bin"), ReadBytes("window.bin"))
                << "capacity " << choice << ", variant " << variant;
        }
    }
}

// The window reads a source of records as the CLI does, whatever the
// wiring: a real program with CRLF lines at 0x2000, a HEX text longer than
// the chip, and S-records after a byte-order mark.
TEST_F(CliTest, GivesTheWindowTheCliBytesForRecordSources)
{
    std::filesystem::copy_file(RAVELPIN_SOURCE_DIR "/tests/fixtures/sio_no_int_test.hex",
                               "firmware.hex");
    WriteBytes("pattern.bin", PatternBytes(16384, 3));
    ASSERT_EQ(RunCli({"-c", "16Ko", "-O", "ihex", "pattern.bin", "pattern.hex"}).status, 0);
    // Two hex digits a byte make this text at least 32768 characters, twice the chip. A capacity
    // limit applied to the text instead of its data would therefore show in this case.
    ASSERT_GT(ReadBytes("pattern.hex").size(), 16384u);
    ASSERT_EQ(RunCli({"-c", "16Ko", "-O", "srec", "firmware.hex", "firmware.srec"}).status, 0);
    // EF BB BF is the UTF-8 byte-order mark; the S-records must still be recognised behind it.
    const std::string marked = "\xEF\xBB\xBF" + AsText(ReadBytes("firmware.srec"));
    WriteBytes("marked.srec", Bytes(marked.begin(), marked.end()));

    std::mt19937 random(11);
    for (const std::string source : {"firmware.hex", "pattern.hex", "marked.srec"}) {
        LineWiring wiring;
        wiring.CapacityChoice = 2; // 16Ko
        const auto rows = RandomPermutation(14, random);
        std::copy(rows.begin(), rows.end(), wiring.AddressLine.begin());
        std::shuffle(wiring.DataPin.begin(), wiring.DataPin.end(), random);

        RecordedReports reports;
        ConversionRun(source, "window.bin", wiring, reports);
        ASSERT_EQ(reports.completions,
                  std::vector<std::string>{"Le fichier " + source + " a correctement été traité"})
            << (reports.checks.empty() ? "" : reports.checks[0]);
        const auto cli = RunCli({"-c", "16Ko", "-a", LineList('A', rows), "-d",
                                 LineList('D', wiring.DataPin), source, "cli.bin"});
        ASSERT_EQ(cli.status, 0) << cli.err;
        const Bytes burnt = ReadBytes("window.bin");
        EXPECT_EQ(burnt, ReadBytes("cli.bin")) << source;
        std::array<int, 8> data{};
        std::copy(wiring.DataPin.begin(), wiring.DataPin.end(), data.begin());
        const auto seen = MicrocontrollerView(burnt, rows, data);
        // pattern.hex is left out because its data fill the 16384 bytes. In the other two the
        // program runs from 0x2000 to 0x2066, 0x67 = 103 bytes, and the checks look at both its
        // ends and at the erased byte just outside each.
        if (source != "pattern.hex") { // the program at 0x2000, erased bytes around it
            EXPECT_EQ(seen[0x1FFF], 0xFF) << source;
            EXPECT_EQ(seen[0x2000], 0xCD) << source;
            EXPECT_EQ(seen[0x2066], 0xC9) << source;
            EXPECT_EQ(seen[0x2067], 0xFF) << source;
        }
    }
}

// Records the CLI refuses, the window refuses too, by its check failure box
// with the same text, before the destination is touched: a text that starts
// like records is read as records or refused, never burnt as text.
TEST_F(CliTest, GivesTheWindowTheCliRefusalsOfRecords)
{
    std::filesystem::copy_file(RAVELPIN_SOURCE_DIR "/tests/fixtures/sio_no_int_test.hex",
                               "firmware.hex");
    const std::string titled =
        "Carte LM80C\r\n" + AsText(ReadBytes("firmware.hex"));
    WriteBytes("titled.hex", Bytes(titled.begin(), titled.end()));
    WriteBytes("bad.hex", Bytes{':', '0', '1', '0', '0', '0', '0', '0', '0', '4', '1', 'B', 'F',
                                '\n', ':', '0', '0', '0', '0', '0', '0', '0', '1', 'F', 'F', '\n'});
    // A lone end record is well-formed HEX, but leaves nothing to burn.
    WriteBytes("empty.hex", Bytes{':', '0', '0', '0', '0', '0', '0', '0', '1', 'F', 'F', '\n'});
    // The texts carry no program name, so that both sides can be held to them. firmware.hex is a
    // valid file: it is refused only because its data start at 0x2000, beyond the 0x1000 bytes of
    // a 4Ko chip.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"bad.hex", "bad.hex:1: somme de contrôle incorrecte"},
        {"firmware.hex", "firmware.hex: des données se trouvent au-delà de la capacité (4Ko), "
                         "dès l'adresse 0x002000"},
        {"empty.hex", "empty.hex: la source ne contient aucune donnée"},
        {"titled.hex", "titled.hex:1: un enregistrement Intel HEX commence par « : »"},
    };
    for (const auto& [source, text] : cases) {
        // The destination exists beforehand with two known bytes, so a refusal that truncated or
        // rewrote it would be caught below.
        WriteBytes("out.bin", {7, 7});
        RecordedReports reports;
        LineWiring wiring;
        wiring.CapacityChoice = 0; // 4Ko
        ConversionRun(source, "out.bin", wiring, reports);
        EXPECT_EQ(reports.checks, std::vector<std::string>{text});
        EXPECT_TRUE(reports.completions.empty()) << source;
        EXPECT_EQ(ReadBytes("tmp.001"), Bytes{}) << source;
        EXPECT_EQ(ReadBytes("out.bin"), (Bytes{7, 7})) << source;

        const auto cli = RunCli({"-c", "4Ko", source, "cli.bin"});
        EXPECT_EQ(cli.status, 1) << source;
        // The CLI puts its own name before the text that the window shows in its box.
        EXPECT_TRUE(cli.err.starts_with("ravelpin-cli: " + text)) << cli.err;
    }
}

} // namespace
} // namespace ravelpin::testing
