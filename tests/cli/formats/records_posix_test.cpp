/*
 * Checks record files in both directions against an outside program: the command reads what
 * srec_cat wrote, and srec_cat reads back what the command wrote. Each check ends by comparing
 * plain binaries, so differences in line length or record order do not matter. The first two tests
 * loop over one table of formats, while the third names its outputs itself and also compares
 * wirings and directions.
 */
#include "cli_test_support.h"

#include <cstdlib>
#include <filesystem>

// srec_cat, the reference for the record formats, is a Linux program that a
// Windows test cannot start.
namespace ravelpin::testing {
namespace {

namespace fs = std::filesystem;

// Runs srec_cat, the reference for these formats.
void SrecCat(const std::string& arguments)
{
    const std::string command = "srec_cat " + arguments + " 2>&1";
    // A failed assertion leaves this helper but not the test that called it, which goes on to its
    // next step. The command is printed so that it can be run again by hand.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// One record format: the file extension and the srec_cat options that go with it. The address
// length is forced on writing, 2 bytes for S1 records, 3 for S2 and 4 for S3, since small
// addresses alone would not call for the longer forms.
struct Family {
    const char* name;
    const char* extension;
    const char* reading; // srec_cat's arguments to read the format
    const char* writing; // and to write it
};

const Family kFamilies[] = {
    {"Intel HEX", "hex", "-intel", "-intel"},
    {"S19", "s19", "-motorola", "-motorola -address-length=2"},
    {"S28", "s28", "-motorola", "-motorola -address-length=3"},
    {"S37", "s37", "-motorola", "-motorola -address-length=4"},
};

TEST_F(CliTest, ReadsWhatSrecCatWritesGapsAndFillIncluded)
{
    WriteBytes("image.bin", PatternBytes(131072, 9));
    for (const auto& family : kFamilies) {
        // S19 addresses have 16 bits and stop at 64 KiB, so that format gets a 32 KiB image and
        // the others 128 KiB.
        const bool wide = std::string(family.extension) != "s19";
        const std::string capacity = wide ? "128Ko" : "32Ko";
        const std::string end = wide ? "0x20000" : "0x8000";
        // Pairs of start and excluded end. The wide list leaves holes at 0 to 0xFF, 0x2000 to
        // 0x2FFF and 0x10010 to 0x1FFEF, and its second range crosses 0x10000, where 16-bit
        // offsets run out. The narrow list leaves the last 16 bytes below 0x8000 empty, so the
        // tail must be filled too.
        const std::string crop =
            wide ? "0x100 0x2000 0x3000 0x10010 0x1FFF0 0x20000" : "0x100 0x2000 0x3000 0x7FF0";
        const std::string records = std::string("records.") + family.extension;
        SrecCat("image.bin -binary -crop " + crop + " -o " + records + " " + family.writing);
        for (const char* fill : {"0xFF", "0x00"}) {
            // Filling from 0 to the capacity gives a full-size image, with the holes before,
            // between and after the data all set to the fill byte.
            SrecCat(records + " " + family.reading + " -fill " + fill + " 0 " + end +
                    " -o expected.bin -binary");
            // No wiring is given, so the output must be the filled image itself.
            const auto run = RunCli({"-c", capacity, "--fill", fill, records, "ours.bin"});
            ASSERT_EQ(run.status, 0) << family.name << ": " << run.err;
            EXPECT_EQ(ReadBytes("ours.bin"), ReadBytes("expected.bin"))
                << family.name << ", fill " << fill;
        }
    }
}

TEST_F(CliTest, WritesWhatSrecCatReadsBack)
{
    std::mt19937 random(4);
    for (const auto& family : kFamilies) {
        // 16 lines make 65536 bytes, all that S1 can address; 17 make 131072, which needs longer
        // addresses.
        const size_t lines = std::string(family.extension) == "s19" ? 16 : 17;
        WriteBytes("image.bin", PatternBytes(size_t{1} << lines, 4));
        std::vector<std::string> args{"-c",       std::to_string(size_t{1} << lines),
                                      "-a",       LineList('A', RandomPermutation(lines, random)),
                                      "-d",       "D7,D6,D5,D4,D3,D2,D1,D0",
                                      "image.bin"};
        const std::string records = std::string("burn.") + family.extension;
        // The same wiring is written twice, as records and as a binary, with only the last
        // argument changed. The binary then serves as the reference for the records.
        for (const std::string& destination : {records, std::string("burn.bin")}) {
            args.push_back(destination);
            const auto run = RunCli(args);
            ASSERT_EQ(run.status, 0) << family.name << ": " << run.err;
            args.pop_back();
        }
        SrecCat(records + " " + family.reading + " -o check.bin -binary");
        EXPECT_EQ(ReadBytes("check.bin"), ReadBytes("burn.bin")) << family.name;
    }
}

// Records are written from bytes computed a piece at a time, binaries from
// the whole image gathered at once: both must give the same bytes.
TEST_F(CliTest, RecordsHoldTheBinarysBytesInBothDirections)
{
    std::mt19937 random(7);
    WriteBytes("image.bin", PatternBytes(size_t{1} << 17, 3));
    const std::vector<std::string> permutation{"-c", "128Ko",
                                               "-a", LineList('A', RandomPermutation(17, random)),
                                               "-d", "D7,D0,D6,D1,D5,D2,D4,D3"};
    // A0 and D1 are each named twice while A2 and D0 are missing. Such a wiring loses information
    // and cannot be undone, so it is tried in one direction only.
    const std::vector<std::string> repeated{"-c",
                                            "128Ko",
                                            "-a",
                                            "A0,A0,A1,A3,A4,A5,A6,A7,A8,A9,A10,A11,A12,A13,A14,"
                                            "A15,A16",
                                            "-d",
                                            "D1,D1,D2,D3,D4,D5,D6,D7"};
    for (const auto& [name, wiring, direction] :
         {std::tuple{"scramble", permutation, std::string()},
          std::tuple{"descramble", permutation, std::string("--descramble")},
          std::tuple{"repeated lines", repeated, std::string()}}) {
        for (const char* output : {"out.bin", "out.hex", "out.s37"}) {
            auto args = wiring;
            if (!direction.empty())
                args.push_back(direction);
            args.insert(args.end(), {"--verify", "image.bin", output});
            const auto run = RunCli(args);
            ASSERT_EQ(run.status, 0) << name << ", " << output << ": " << run.err;
        }
        // The output names are reused on each turn, so the conversions have to happen before the
        // next wiring overwrites them.
        SrecCat("out.hex -intel -o hex.bin -binary");
        SrecCat("out.s37 -motorola -o s37.bin -binary");
        EXPECT_EQ(ReadBytes("hex.bin"), ReadBytes("out.bin")) << name;
        EXPECT_EQ(ReadBytes("s37.bin"), ReadBytes("out.bin")) << name;
    }
    // Records read in and undone give the image back.
    auto undo = permutation;
    undo.insert(undo.end(), {"--descramble", "out.s37", "back.bin"});
    auto burn = permutation;
    // After the loop out.s37 holds the output of the repeated lines. It has to be written again
    // with the permutation before the undo can give the image back.
    burn.insert(burn.end(), {"image.bin", "out.s37"});
    ASSERT_EQ(RunCli(burn).status, 0);
    const auto back = RunCli(undo);
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(ReadBytes("back.bin"), ReadBytes("image.bin"));
}

} // namespace
} // namespace ravelpin::testing
