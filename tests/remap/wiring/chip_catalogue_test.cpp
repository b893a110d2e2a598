/*
 * Compares the chip catalogue with a table kept separately in the test, then tries the lookup on
 * markings as they appear on real parts. The comparison goes both ways: each row of the table must
 * be found with equal figures, and each family in the catalogue must have a row. The lookup has to
 * see past prefixes, suffixes, case and spaces, yet refuse numbers that merely contain a family or
 * come close to one.
 */
#include "remap/wiring/chip_catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace ravelpin {
namespace {

struct Sheet {
    int pins;
    int width; // 0: 8 or 16 bits, as the BYTE pin chooses
    // The whole chip in bytes, even when it is organised in words: 65536 words of 16 bits make
    // 131072.
    uint64_t bytes;
};

// Each family's organisation as its data sheets give it (words of 16 bits
// counted as two bytes), written here apart from the catalogue.
const std::map<std::string, Sheet> kDataSheets{
    {"2708", {24, 8, 1024}},         {"2716", {24, 8, 2048}},
    {"27C16", {24, 8, 2048}},        {"2732", {24, 8, 4096}},
    {"27C32", {24, 8, 4096}},        {"2764", {28, 8, 8192}},
    {"27C64", {28, 8, 8192}},        {"27128", {28, 8, 16384}},
    {"27C128", {28, 8, 16384}},      {"27256", {28, 8, 32768}},
    {"27C256", {28, 8, 32768}},      {"27512", {28, 8, 65536}},
    {"27C512", {28, 8, 65536}},      {"27C010", {32, 8, 131072}},
    {"27C1001", {32, 8, 131072}},    {"27C020", {32, 8, 262144}},
    {"27C2001", {32, 8, 262144}},    {"27C040", {32, 8, 524288}},
    {"27C4001", {32, 8, 524288}},    {"27C080", {32, 8, 1048576}},
    {"27C801", {32, 8, 1048576}},    {"27C1024", {40, 16, 65536 * 2}},
    {"27C2048", {40, 16, 131072 * 2}}, {"27C4096", {40, 16, 262144 * 2}},
    {"27C400", {40, 0, 524288}},     {"27C800", {42, 0, 1048576}},
    {"27C160", {42, 0, 2097152}},    {"27C322", {42, 16, 2097152 * 2}},
    {"2816", {24, 8, 2048}},         {"28C16", {24, 8, 2048}},
    {"28C17", {28, 8, 2048}},        {"2864", {28, 8, 8192}},
    {"28C64", {28, 8, 8192}},        {"28C256", {28, 8, 32768}},
    {"28C010", {32, 8, 131072}},     {"29F010", {32, 8, 131072}},
    {"29F002", {32, 8, 262144}},     {"29F040", {32, 8, 524288}},
    {"29F080", {40, 8, 1048576}},    {"39SF010", {32, 8, 131072}},
    {"39SF020", {32, 8, 262144}},    {"39SF040", {32, 8, 524288}},
    {"49F010", {32, 8, 131072}},     {"49F020", {32, 8, 262144}},
    {"49F040", {32, 8, 524288}},     {"49F080", {40, 8, 1048576}},
    {"29F400", {44, 0, 524288}},     {"29F800", {44, 0, 1048576}},
    {"29F160", {48, 0, 2097152}},    {"2364", {24, 8, 8192}},
    {"23128", {28, 8, 16384}},       {"23256", {28, 8, 32768}},
    {"23512", {28, 8, 65536}},       {"23C1024", {40, 16, 65536 * 2}},
};

// A family added to the catalogue needs its row in kDataSheets too, or the second loop fails.
TEST(ChipCatalogue, HoldsEveryFamilyAsItsDataSheetsGiveIt)
{
    for (const auto& [name, sheet] : kDataSheets) {
        const auto chip = FindChip(name);
        // Ends the test when the name is unknown, because the lines below dereference the result.
        ASSERT_TRUE(chip) << name;
        // The figures alone would not reveal a wrong match: 2716 and 27C16 both have 24 pins, 8
        // bits and 2048 bytes, and differ only in name.
        EXPECT_EQ(chip->name, name);
        EXPECT_EQ(chip->pins, sheet.pins) << name;
        EXPECT_EQ(chip->width, sheet.width) << name;
        EXPECT_EQ(chip->capacity, sheet.bytes) << name;
    }
    // The first loop cannot notice a family that the table lacks, so this one walks the catalogue
    // instead.
    for (const ChipFamily& family : ChipFamilies())
        EXPECT_TRUE(kDataSheets.count(family.name)) << family.name << " has no data sheet here";
}

TEST(ChipCatalogue, ReadsThePartNumbersPrintedOnChips)
{
    // Each pair is a marking and the family it must give. In M27C256B-12F1, the M before the
    // family and the B-12F1 after it are passed over, leaving 27C256. Other rows cover lower case,
    // surrounding spaces and a bare family name.
    const std::pair<const char*, const char*> printed[] = {
        {"M27C256B-12F1", "27C256"}, {"TMS27C256-2JL", "27C256"}, {"AT28C256-15PU", "28C256"},
        {"SST39SF040-70-4C-PHE", "39SF040"}, {"D27128A", "27128"}, {"m27c1001-10f1", "27C1001"},
        {"HN27C256AG-10", "27C256"}, {"AM29F040B-90JC", "29F040"}, {" 27C1024 ", "27C1024"},
        {"M27C322-100F1", "27C322"}, {"2716", "2716"}, {"TMS2732AJL", "2732"},
    };
    for (const auto& [part, family] : printed) {
        const auto chip = FindChip(part);
        ASSERT_TRUE(chip) << part;
        EXPECT_EQ(chip->name, family) << part;
    }
    // Digits after the family make another part; so do digits before it.
    for (const char* unknown : {"27C2561", "127C256", "27C25", "Z80", "", "-27C256"})
        EXPECT_FALSE(FindChip(unknown)) << unknown;
    // The order counts as well as the names: 27C256 differs from the request in one digit and
    // comes first, while 27256 also lacks the C. The second argument limits the list to two.
    EXPECT_EQ(NearestChips("27C257", 2), (std::vector<std::string>{"27C256", "27256"}));
}

} // namespace
} // namespace ravelpin
