#include "cli_test_support.h"
#include "microcontroller_view.h"
#include "recorded_reports.h"

#include "remap/conversion_run.h"
#include "remap/wiring/capacity_table.h"

namespace ravelpin::testing {
namespace {

TEST_F(CliTest, RoundTripsAndReadsThroughTheWiringAtEveryLineCount)
{
    std::mt19937 random(2412);
    for (size_t lines = 12; lines <= 24; ++lines) {
        const Bytes source = PatternBytes(size_t{1} << lines, static_cast<uint32_t>(lines));
        WriteBytes("source.bin", source);
        const std::vector<int> rows = RandomPermutation(lines, random);
        std::array<int, 8> data{0, 1, 2, 3, 4, 5, 6, 7};
        std::shuffle(data.begin(), data.end(), random);
        const std::vector<std::string> wiring{"--capacity", std::to_string(source.size()),
                                              "--address",  LineList('A', rows),
                                              "--data",     LineList('D', data)};

        auto scramble = wiring;
        scramble.insert(scramble.end(), {"source.bin", "burn.bin"});
        const auto burnt = RunCli(scramble);
        ASSERT_EQ(burnt.status, 0) << burnt.err;
        EXPECT_TRUE(burnt.out.empty() && burnt.err.empty());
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
            const auto varying = static_cast<size_t>(VaryingAddressPins(choice));
            const auto shuffled = RandomPermutation(varying, random);
            std::copy(shuffled.begin(), shuffled.end(), wiring.AddressLine.begin());
            std::shuffle(wiring.DataPin.begin(), wiring.DataPin.end(), random);
            if (variant == 1) { // repeated lines add up, in the window and here alike
                wiring.AddressLine[0] = wiring.AddressLine[1] = 0;
                wiring.AddressLine[2] = 1;
                wiring.DataPin[3] = wiring.DataPin[4];
            }
            if (variant == 2) // rows above the capacity are ignored by both
                wiring.AddressLine[15] = 3;

            RecordedReports reports;
            ConversionRun("source.bin", "window.bin", wiring, reports);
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

} // namespace
} // namespace ravelpin::testing
