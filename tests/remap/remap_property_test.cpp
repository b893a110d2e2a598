/*
 * Checks that bytes rearranged for a wiring come back in source order when the microcontroller
 * reads them through that same wiring. One test applies the address and data passes directly in
 * memory, the other goes through a whole conversion from file to file. Both draw random wirings
 * for capacity choices 0 to 4 and read the result back through the same simulated view, so no
 * expected burn image has to be written down.
 */
#include "microcontroller_view.h"
#include "random_permutation.h"
#include "recorded_reports.h"
#include "remap/conversion_run.h"
#include "remap/image/address_pass.h"
#include "remap/image/data_pass.h"
#include "remap/wiring/capacity_table.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace ravelpin {
namespace {

using testing::Bytes;

// A permutation of the capacity's varying lines; rows above it get anything.
LineWiring RandomPermutationWiring(int capacityChoice, std::mt19937& random)
{
    LineWiring wiring;
    wiring.CapacityChoice = capacityChoice;
    const auto varying = static_cast<size_t>(VaryingAddressPins(capacityChoice));
    const auto rows = testing::RandomPermutation(varying, random);
    // The first rows must be a permutation, since two rows naming the same line would leave some
    // addresses unreachable and the source could not be read back.
    std::copy(rows.begin(), rows.end(), wiring.AddressLine.begin());
    // These rows may repeat lines already used above. The round trip therefore also fails if a
    // pass lets a row beyond the capacity affect the result.
    for (size_t k = varying; k < wiring.AddressLine.size(); ++k)
        wiring.AddressLine[k] = static_cast<int>(random() % 16);
    // Shuffling only reorders the pins a default LineWiring holds, so none is lost or duplicated.
    std::shuffle(wiring.DataPin.begin(), wiring.DataPin.end(), random);
    return wiring;
}

// The microcontroller's view through the rows of the capacity's varying pins.
Bytes MicrocontrollerView(const Bytes& burnt, const LineWiring& wiring)
{
    const auto varying = static_cast<size_t>(VaryingAddressPins(wiring.CapacityChoice));
    return testing::MicrocontrollerView(burnt, std::span(wiring.AddressLine.data(), varying),
                                        wiring.DataPin);
}

Bytes BurnInMemory(const Bytes& source, const LineWiring& wiring)
{
    // The data wiring acts on each byte alone, so one table lookup per byte is enough, whatever
    // the address order.
    const auto table = DataPassTable(DataWeights(wiring.DataPin));
    Bytes burnt;
    // Bytes are appended in the order the pass delivers them, so that order becomes the burnt
    // address order.
    AddressPass(source, wiring.AddressLine, CapacityTable(wiring.CapacityChoice),
                [&](uint8_t byte) { burnt.push_back(table[byte]); });
    return burnt;
}

TEST(RemapProperty, MicrocontrollerReadsTheSourceThroughAnyPermutation)
{
    std::mt19937 random(20261215);
    for (int choice = 0; choice <= 4; ++choice) {
        const Bytes source = testing::PatternBytes(static_cast<size_t>(CapacityTable(choice)),
                                                   static_cast<uint32_t>(choice + 1));
        for (int trial = 0; trial < 20; ++trial) {
            const LineWiring wiring = RandomPermutationWiring(choice, random);
            // Stops at the first mismatch; the seed is fixed, so the capacity and trial in the
            // message identify a case that can be repeated.
            ASSERT_EQ(MicrocontrollerView(BurnInMemory(source, wiring), wiring), source)
                << "capacity " << choice << ", trial " << trial;
        }
    }
}

TEST(RemapProperty, RunWritesWhatTheMicrocontrollerMustSee)
{
    testing::ScratchFolder folder;
    std::mt19937 random(7);
    for (int choice = 0; choice <= 4; ++choice) {
        // The source is 100 bytes longer than the capacity, so the run also has to leave out the
        // excess: only the first CapacityTable(choice) bytes are expected back.
        const Bytes source = testing::PatternBytes(static_cast<size_t>(CapacityTable(choice)) + 100,
                                                   static_cast<uint32_t>(choice + 11));
        testing::WriteBytes("source.bin", source);
        const LineWiring wiring = RandomPermutationWiring(choice, random);
        testing::RecordedReports reports;
        ConversionRun("source.bin", "burn.bin", wiring, reports);
        // The reports are new for each capacity, so the run must complete exactly once before its
        // output file is worth reading.
        ASSERT_EQ(reports.completions.size(), 1u);
        const Bytes expected(source.begin(), source.begin() + CapacityTable(choice));
        EXPECT_EQ(MicrocontrollerView(testing::ReadBytes("burn.bin"), wiring), expected)
            << "capacity " << choice;
    }
}

} // namespace
} // namespace ravelpin
