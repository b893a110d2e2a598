#include "cli_test_support.h"

#include "cli/formats/wiring_file.h"

#include <filesystem>

namespace ravelpin::testing {
namespace {

// A Z80 board with a 16 KiB window onto a 27C020 (256 KiB): A0-A13 from the
// processor, A14-A17 from a page register, its bits 0 and 1 crossed and bit
// 3 through an inverter.
const std::vector<std::string> kBanked{
    "-c", "27C020", "-a", "A0,A1,A2,A3,A4,A5,A6,A7,A8,A9,A10,A11,A12,A13,B1,B0,B2,/B3"};

TEST_F(CliTest, BankBitsPlaceEachBankOfTheImage)
{
    const Bytes image = PatternBytes(262144, 20);
    WriteBytes("image.bin", image);
    const auto run = RunCli(With(kBanked, {"--verify", "image.bin", "chip.bin"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const Bytes chip = ReadBytes("chip.bin");
    // Bank b, address x: the chip's pins A14-A17 carry b's bits 1, 0, 2 and
    // the complement of 3.
    for (uint32_t bank = 0; bank < 16; ++bank) {
        const uint32_t pins = ((bank >> 1) & 1u) | ((bank & 1u) << 1) | (bank & 4u) |
                              (~bank & 8u);
        for (uint32_t x = 0; x < 16384; x += 251)
            ASSERT_EQ(chip[(pins << 14) | x], image[(bank << 14) | x])
                << "bank " << bank << ", address " << x;
    }

    // Written, the wiring keeps its bank bits, and reads back as the same
    // conversion.
    ASSERT_EQ(RunCli(With(kBanked, {"--write-wiring", "board.wiring"})).status, 0);
    const std::string text = AsText(ReadBytes("board.wiring"));
    EXPECT_NE(text.find("\nA14 = B1\nA15 = B0\nA16 = B2\nA17 = /B3\n"), std::string::npos)
        << text;
    ASSERT_EQ(RunCli({"-w", "board.wiring", "image.bin", "file.bin"}).status, 0);
    EXPECT_EQ(ReadBytes("file.bin"), chip);
    ASSERT_EQ(RunCli({"-w", "board.wiring", "-r", "--verify", "chip.bin", "back.bin"}).status,
              0);
    EXPECT_EQ(ReadBytes("back.bin"), image);

    // A bank bit the chip cannot hold is refused, naming the room there is.
    const auto outside = RunCli({"-c", "27C020", "-a",
                                 "A0,A1,A2,A3,A4,A5,A6,A7,A8,A9,A10,A11,A12,A13,B1,B0,B2,B4",
                                 "image.bin", "o.bin"});
    EXPECT_EQ(outside.status, 1);
    EXPECT_NE(outside.err.find("A17 = B4 : la fenêtre du microcontrôleur (lignes A0 à A13) "
                               "laisse place aux bits de page B0 à B3"),
              std::string::npos)
        << outside.err;
    EXPECT_FALSE(std::filesystem::exists("o.bin"));
}

} // namespace
} // namespace ravelpin::testing
