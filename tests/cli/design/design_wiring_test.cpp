/*
 * Checks how the CLI derives a memory's address and data wiring from a schematic or board file.
 * Most tests build a Board, write it as text, parse that with ReadDesign and pass the Netlist to
 * WiringFromDesign, naming the memory and the microcontroller. The outcome is a full wiring, a
 * partial one whose unknown lines are flagged in bit masks and explained in text, or an
 * InputRefusal. Expected messages are the French text users read, so rewording one means changing
 * it here too. Some tests leave out a format that cannot express their circuit, or handwrite the
 * text when Board cannot produce it.
 */
#include "design_board.h"

#include "cli/design/design_file.h"
#include "cli/design/design_wiring.h"
#include "cli/formats/wiring_entries.h"

#include "remap/exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace ravelpin::cli {
namespace {

using testing::Board;
using testing::Joined;
using testing::Names;

// A 27C256 (U2) beside a Z80-like microcontroller (U1); connect wires each
// memory pin to the microcontroller pin of the same number unless told.
Board Base(const std::function<bool(int k)>& wireAddress = [](int) { return true; })
{
    // U1 A15 and the supply pins of U2 are left on no net, free for a test to connect.
    Board board;
    board.Add("U1", "Z80", Joined(Names("A", 0, 15), Names("D", 0, 7)));
    board.Add("U2", "27C256", Joined(Joined(Names("A", 0, 14), Names("O", 0, 7)), {"GND", "VCC"}));
    // Address nets come first, in order of k, then the data nets, with the U2 pin first in each.
    // Tests that index nets or pins[1] depend on this layout.
    for (int k = 0; k <= 14; ++k)
        if (wireAddress(k))
            board.Connect("/A" + std::to_string(k),
                          {{"U2", "A" + std::to_string(k)}, {"U1", "A" + std::to_string(k)}});
    for (int p = 0; p < 8; ++p)
        board.Connect("/D" + std::to_string(p),
                      {{"U2", "O" + std::to_string(p)}, {"U1", "D" + std::to_string(p)}});
    return board;
}

std::string Entries(const BoardWiring& wiring, char side)
{
    std::string text;
    // The address side has as many entries as the memory has lines; the data side has eight.
    const size_t count = side == 'A' ? static_cast<size_t>(wiring.lines) : 8;
    for (size_t i = 0; i < count; ++i)
        text += (i ? "," : "") + EntryText(side, EntryOf(wiring, side, i));
    return text;
}

// Written as Entries writes it: the entry at position i is the line that pin i is wired to, so a
// straight board lists the lines in order.
const std::string kStraight = "A0,A1,A2,A3,A4,A5,A6,A7,A8,A9,A10,A11,A12,A13,A14";
const std::string kStraightData = "D0,D1,D2,D3,D4,D5,D6,D7";

// build is a function so that each format starts from a fresh board. An empty address marks a case
// that must end unresolved or refused.
struct DesignCase {
    const char* name;
    std::function<Board()> build;
    std::string address; // expected, or empty when refused
    std::string data;
    std::vector<std::string> refusal; // parts of the message
    // Memory first, then microcontroller. The last two lists name the address and data pins in
    // line order, for parts whose pin names do not say it, such as P1.0.
    DesignParts parts{"U2", "U1", std::nullopt, {}, {}};
};

// Runs each case through all four formats, so a reader that loses pin names, nets or values in one
// format shows up as a difference from the others.
TEST(DesignWiring, FollowsEachLineInEveryFormatOrSaysWhatItCannotResolve)
{
    const DesignCase cases[] = {
        {"straight", [] { return Base(); }, kStraight, kStraightData, {}},
        {"scrambled, a resistor, a tied pin",
         [] {
             // Leaves out A0, A1, A5 and A14, which are wired by hand below.
             Board board = Base([](int k) { return k > 1 && k != 5 && k != 14; });
             // pins[1] is the U1 end of a Base net, so this swaps the two data lines at the
             // microcontroller: O0 reaches D7 and O7 reaches D0.
             for (auto& [name, pins] : board.nets)
                 if (name == "/D0" || name == "/D7")
                     pins[1].second = name == "/D0" ? "D7" : "D0";
             board.Add("R1", "33", {"1", "2"});
             board.Connect("/A0", {{"U2", "A0"}, {"U1", "A1"}});
             board.Connect("/A1", {{"U2", "A1"}, {"U1", "A0"}});
             // A5 crosses the series resistor R1 from pin 1 to pin 2 and still counts as A5.
             board.Connect("/A5M", {{"U2", "A5"}, {"R1", "1"}});
             board.Connect("/A5", {{"R1", "2"}, {"U1", "A5"}});
             // The pin shares a net with the memory's own supply pin and meets no microcontroller
             // line, so its entry is the rail VCC.
             board.Connect("VCC", {{"U2", "A14"}, {"U2", "VCC"}});
             return board;
         },
         "A1,A0,A2,A3,A4,A5,A6,A7,A8,A9,A10,A11,A12,A13,VCC",
         "D7,D1,D2,D3,D4,D5,D6,D0",
         {}},
        {"pull-ups: on every data line of a buffer, and alone on a pin",
         [] {
             Board board = Base([](int k) { return k != 14; });
             // Drops the direct data nets; the loop below wires the same pins through the buffer
             // U7.
             board.nets.erase(std::remove_if(board.nets.begin(), board.nets.end(),
                                             [](const auto& net) {
                                                 return net.first.starts_with("/D");
                                             }),
                              board.nets.end());
             board.Add("U7", "74HC245", Joined(Names("A", 1, 8), Names("B", 1, 8)));
             std::vector<std::pair<std::string, std::string>> rail{{"U2", "VCC"}};
             // The eight pull-ups end on the same rail, so a tracer that walked through them would
             // get from any data pin to all eight lines. The expected straight data shows that it
             // must not.
             for (int p = 0; p < 8; ++p) {
                 const std::string n = std::to_string(p);
                 const std::string resistor = "R" + std::to_string(10 + p);
                 board.Add(resistor, "10k", {"1", "2"});
                 board.Connect("/MD" + n, {{"U2", "O" + n},
                                           {"U7", "B" + std::to_string(p + 1)},
                                           {resistor, "1"}});
                 board.Connect("/D" + n, {{"U7", "A" + std::to_string(p + 1)}, {"U1", "D" + n}});
                 rail.emplace_back(resistor, "2");
             }
             board.Add("R20", "10k", {"1", "2"});
             // Nothing but the pull-up is on this net, so here the resistor does decide the level
             // and A14 reads VCC.
             board.Connect("/A14PU", {{"U2", "A14"}, {"R20", "1"}});
             rail.emplace_back("R20", "2");
             board.Connect("+5V", rail);
             return board;
         },
         "A0,A1,A2,A3,A4,A5,A6,A7,A8,A9,A10,A11,A12,A13,VCC",
         kStraightData,
         {}},
        {"through an address latch",
         [] {
             Board board;
             board.Add("U1", "Z80", Joined(Names("AD", 0, 7), Names("A", 8, 15)));
             board.Add("U2", "27C256", Joined(Names("A", 0, 14), Names("O", 0, 7)));
             board.Add("U5", "74HC573", Joined(Names("D", 0, 7), Names("Q", 0, 7)));
             for (int i = 0; i < 8; ++i) {
                 const std::string n = std::to_string(i);
                 board.Connect("/AD" + n, {{"U1", "AD" + n}, {"U5", "D" + n}, {"U2", "O" + n}});
                 board.Connect("/LA" + n, {{"U5", "Q" + n}, {"U2", "A" + n}});
             }
             for (int k = 8; k <= 14; ++k)
                 board.Connect("/A" + std::to_string(k),
                               {{"U1", "A" + std::to_string(k)}, {"U2", "A" + std::to_string(k)}});
             return board;
         },
         kStraight,
         kStraightData,
         {}},
        {"through a latch whose outputs are named O0-O7",
         [] {
             Board board;
             board.Add("U1", "8085", Joined(Names("AD", 0, 7), Names("A", 8, 15)));
             board.Add("U2", "27C256", Joined(Names("A", 0, 14), Names("O", 0, 7)));
             // These outputs carry the same names as the memory's data pins, so O0-O7 must be read
             // as latch outputs because of the part they belong to.
             board.Add("U5", "74F573", Joined(Names("D", 0, 7), Names("O", 0, 7)));
             for (int i = 0; i < 8; ++i) {
                 const std::string n = std::to_string(i);
                 board.Connect("/AD" + n, {{"U1", "AD" + n}, {"U5", "D" + n}, {"U2", "O" + n}});
                 board.Connect("/LA" + n, {{"U5", "O" + n}, {"U2", "A" + n}});
             }
             for (int k = 8; k <= 14; ++k)
                 board.Connect("/A" + std::to_string(k),
                               {{"U1", "A" + std::to_string(k)}, {"U2", "A" + std::to_string(k)}});
             return board;
         },
         kStraight,
         kStraightData,
         {}},
        {"through a one-gate inverter whose pins are A and Y",
         [] {
             Board board = Base([](int k) { return k != 14; });
             // The gate has no number in its pin names, and NC, GND and VCC sit among them; the
             // path has to go from Y to A.
             board.Add("U6", "74LVC1G04", {"NC", "A", "GND", "Y", "VCC"});
             board.Connect("/NA15", {{"U2", "A14"}, {"U6", "Y"}});
             // The memory's top pin ends on U1 A15, not A14. The leading slash in the expected
             // "/A15" marks the inversion.
             board.Connect("/A15", {{"U6", "A"}, {"U1", "A15"}});
             return board;
         },
         "A0,A1,A2,A3,A4,A5,A6,A7,A8,A9,A10,A11,A12,A13,/A15",
         kStraightData,
         {}},
        {"through an inverter",
         [] {
             Board board = Base([](int k) { return k != 14; });
             // Two gates in one package: 1Y must lead to 1A, and 2A and 2Y stay unconnected.
             board.Add("U6", "74HC04", {"1A", "1Y", "2A", "2Y"});
             board.Connect("/NA15", {{"U2", "A14"}, {"U6", "1Y"}});
             board.Connect("/A15", {{"U6", "1A"}, {"U1", "A15"}});
             return board;
         },
         "A0,A1,A2,A3,A4,A5,A6,A7,A8,A9,A10,A11,A12,A13,/A15",
         kStraightData,
         {}},
        {"port bits",
         [] {
             Board board;
             board.Add("U1", "AT89C52",
                       Joined(Joined(Names("P0.", 0, 7), Names("P1.", 0, 7)), Names("P2.", 0, 7)));
             board.Add("U2", "27C256", Joined(Names("A", 0, 14), Names("O", 0, 7)));
             for (int i = 0; i < 8; ++i) {
                 const std::string n = std::to_string(i);
                 board.Connect("/P0" + n, {{"U1", "P0." + n}, {"U2", "O" + n}});
                 board.Connect("/P1" + n, {{"U1", "P1." + n}, {"U2", "A" + n}});
                 // The memory has 15 address pins, so port 2 gives seven bits: P2.0 goes to A8 and
                 // P2.6 to A14, and P2.7 stays free.
                 if (i < 7)
                     board.Connect("/P2" + n,
                                   {{"U1", "P2." + n}, {"U2", "A" + std::to_string(i + 8)}});
             }
             return board;
         },
         kStraight,
         kStraightData,
         {},
         DesignParts{"U2", "U1", std::nullopt, PinNameList("P1.0-P1.7,P2.0-P2.6"),
                     PinNameList("P0.0-P0.7")}},
        {"tied to each rail",
         [] {
             Board board = Base([](int k) { return k < 13; });
             // A rail tie is an answer, not a failure: A13 reads GND and A14 reads VCC.
             board.Connect("GND", {{"U2", "A13"}, {"U2", "GND"}});
             board.Connect("+5V", {{"U2", "A14"}, {"U2", "VCC"}});
             return board;
         },
         "A0,A1,A2,A3,A4,A5,A6,A7,A8,A9,A10,A11,A12,GND,VCC",
         kStraightData,
         {}},
        {"through two parts, one inverting",
         [] {
             Board board = Base([](int k) { return k != 14; });
             board.Add("U6", "74HC04", {"1A", "1Y"});
             board.Add("U7", "74HC245", Joined(Names("A", 1, 8), Names("B", 1, 8)));
             // From the memory the path goes back through the inverter, then through the buffer
             // from B1 to A1. One inversion on the way gives "/A14".
             board.Connect("/NA14", {{"U2", "A14"}, {"U6", "1Y"}});
             board.Connect("/BA14", {{"U6", "1A"}, {"U7", "B1"}});
             board.Connect("/A14", {{"U7", "A1"}, {"U1", "A14"}});
             return board;
         },
         "A0,A1,A2,A3,A4,A5,A6,A7,A8,A9,A10,A11,A12,A13,/A14",
         kStraightData,
         {}},
        {"active-low latch outputs",
         [] {
             Board board = Base([](int k) { return k > 1; });
             // The 74HC573 of the earlier case passes its lines straight, so the inversion here
             // comes from the output names: KiCad's overline ~{Q0} and the suffix in Q1_N.
             board.Add("U5", "74HC573", {"D0", "~{Q0}", "D1", "Q1_N"});
             for (const std::string n : {"0", "1"}) {
                 board.Connect("/A" + n, {{"U1", "A" + n}, {"U5", "D" + n}});
                 board.Connect("/LA" + n, {{"U5", n == "0" ? "~{Q0}" : "Q1_N"}, {"U2", "A" + n}});
             }
             return board;
         },
         "/A0,/A1,A2,A3,A4,A5,A6,A7,A8,A9,A10,A11,A12,A13,A14",
         kStraightData,
         {}},
        {"data pins numbered from 1",
         [] {
             Board board;
             board.Add("U1", "Z80", Joined(Names("A", 0, 15), Names("D", 0, 7)));
             // D1-D8 on the memory are the eight data bits, so D1 is bit 0 and the result must
             // still be D0-D7.
             board.Add("U2", "2764", Joined(Names("A", 0, 14), Names("D", 1, 8)));
             for (int k = 0; k <= 14; ++k)
                 board.Connect("/A" + std::to_string(k),
                               {{"U2", "A" + std::to_string(k)}, {"U1", "A" + std::to_string(k)}});
             for (int p = 0; p < 8; ++p)
                 board.Connect("/D" + std::to_string(p), {{"U2", "D" + std::to_string(p + 1)},
                                                          {"U1", "D" + std::to_string(p)}});
             return board;
         },
         kStraight,
         kStraightData,
         {}},
        {"a paging latch and an unconnected pin",
         [] {
             // A13 is left on no net at all, and A14 goes to a programmable part, so the message
             // has to give two different reasons.
             Board board = Base([](int k) { return k < 13; });
             board.Add("U8", "GAL16V8", {"I1", "IO1"});
             // The expected text is split around "non connectée" because a netlist that lists no
             // unconnected pins words the start of that reason differently.
             board.Connect("/BANK", {{"U8", "IO1"}, {"U2", "A14"}});
             return board;
         },
         "",
         "",
         {"des broches de U2 ne se résolvent pas :\n  U2 A13 : ",
          "non connectée\n  U2 A14 (/BANK) : pilotée par U8 (GAL16V8) : une ligne de banque ou de "
          "logique que Ravelpin ne sait pas résoudre"}},
        {"a pin set by a jumper, with a pull-down",
         [] {
             // The pull-down alone would make A14 read GND, but the jumper can tie it to VCC. The
             // level is thus a choice for the user, and the message names JP1.
             Board board = Base([](int k) { return k < 14; });
             board.Add("R9", "10k", {"1", "2"});
             board.Add("JP1", "Jumper_2_Open", {"1", "2"});
             board.Connect("/A14SEL", {{"U2", "A14"}, {"R9", "1"}, {"JP1", "1"}});
             board.Connect("GND", {{"R9", "2"}, {"U2", "GND"}});
             board.Connect("VCC", {{"JP1", "2"}, {"U2", "VCC"}});
             return board;
         },
         "",
         "",
         {"U2 A14 (/A14SEL) : réglée par JP1 (cavalier ou interrupteur) : une ligne que vous "
          "devez choisir"}},
        {"two microcontroller lines on one net",
         [] {
             Board board = Base([](int k) { return k != 4; });
             // nets[3] is /A3, as leaving out k = 4 moves just the later nets. U2 A3 now meets
             // both A3 and A4 of U1.
             board.nets[3].second.push_back({"U1", "A4"});
             // Gives U2 A4 a line of its own, so that A3 is the pin the message has to explain.
             board.Connect("/A15", {{"U2", "A4"}, {"U1", "A15"}});
             return board;
         },
         "",
         "",
         {"U2 A3 (/A3) : atteint deux lignes du microcontrôleur : U2."}},
        {"a missing part",
         [] { return Base(); },
         "",
         "",
         {": pas de composant « U9 » (--cpu)"},
         DesignParts{"U2", "U9", std::nullopt, {}, {}}},
        {"a memory without address pins",
         [] {
             Board board = Base();
             // U7 is named as the memory in this case; its pins are on no net and none of them
             // looks like an address.
             board.Add("U7", "74HC00", {"1A", "1B", "1Y"});
             return board;
         },
         "",
         "",
         {"U7 (74HC00) n'a pas de broche d'adresse"},
         DesignParts{"U7", "U1", std::nullopt, {}, {}}},
    };
    for (const DesignCase& test : cases)
        for (testing::DesignFormat format : testing::kDesignFormats) {
            // The number in a failure message is the enumerator's place: 0 current netlist, 1 old
            // netlist, 2 board, 3 Eagle.
            const std::string where =
                std::string(test.name) + ", format " + std::to_string(static_cast<int>(format));
            const Board board = test.build();
            const Netlist design = ReadDesign("board", testing::Written(board, format));
            // An unresolved case may come back as a partial wiring or as an exception. Both ways
            // are checked against the same expected message parts.
            try {
                const DesignWiring found = WiringFromDesign(design, test.parts);
                if (found.Partial()) {
                    // What is left unresolved is named as a refusal names it.
                    const std::string text = found.UnresolvedText();
                    for (const std::string& part : test.refusal)
                        EXPECT_NE(text.find(part), std::string::npos) << where << ": " << text;
                    EXPECT_TRUE(test.address.empty()) << where << ": " << text;
                    // The text must begin with the name given to ReadDesign, so that a user knows
                    // which file it is about.
                    EXPECT_TRUE(text.starts_with("board: ")) << where;
                    continue;
                }
                // A case that should have been refused but resolves fails here, as its expected
                // strings are empty.
                EXPECT_EQ(Entries(found.wiring, 'A'), test.address) << where;
                EXPECT_EQ(Entries(found.wiring, 'D'), test.data) << where;
                EXPECT_TRUE(test.refusal.empty()) << where;
            } catch (const InputRefusal& refusal) {
                for (const std::string& part : test.refusal)
                    EXPECT_NE(refusal.Message().find(part), std::string::npos)
                        << where << ": " << refusal.Message();
                // When a case that should resolve throws instead, its refusal list is empty and
                // the loop above checks nothing; this line is what makes it fail.
                EXPECT_TRUE(test.address.empty()) << where << ": " << refusal.Message();
                EXPECT_TRUE(refusal.Message().starts_with("board: ")) << where;
            }
        }
}

TEST(DesignWiring, RefusesAPinOnTwoNetsNamingBoth)
{
    Board board = Base();
    // U2 A3 is already on /A3 and U1 A9 on /A9, so this net puts both pins on two nets.
    board.Connect("/EXTRA", {{"U2", "A3"}, {"U1", "A9"}});
    // The board format is left out because a pad holds one net: KicadBoard would write just /EXTRA
    // for these pins and the clash would be gone.
    for (const auto format :
         {testing::DesignFormat::KicadNetlist, testing::DesignFormat::OldKicadNetlist,
          testing::DesignFormat::Eagle}) {
        const DesignWiring found = WiringFromDesign(
            ReadDesign("board", testing::Written(board, format)), {"U2", "U1", std::nullopt, {}, {}});
        // Bit k is memory address pin k. A3 is on two nets itself, and A9 leads to U1 A9, which is
        // too: 8 + 512 = 520.
        EXPECT_EQ(found.unknownAddress, (1u << 3) | (1u << 9)) << static_cast<int>(format);
        const std::string text = found.UnresolvedText();
        EXPECT_NE(text.find("U2 A3"), std::string::npos) << text;
        EXPECT_NE(text.find("est sur deux réseaux, « /A3 » et « /EXTRA »"), std::string::npos)
            << text;
    }
}

// A pin the tracer cannot follow is left unknown and named with the parts
// that drive it: a decoding PLD, not the RAM, the connector or the resistor
// array beside it on the net. A pin that reaches only a connector says so.
// The other lines are resolved all the same.
TEST(DesignWiring, NamesOnlyThePartsThatDriveAnUnresolvedPin)
{
    // A0-A12 stay straight, leaving A13 and A14 for the two unresolved nets.
    Board board = Base([](int k) { return k < 13; });
    board.Add("U3", "62256", Joined(Names("A", 0, 14), Names("D", 0, 7)));
    board.Add("U7", "GAL16V8", {"I1", "I2", "IO1", "IO2"});
    board.Add("J1", "Conn_02x20", {"1", "2", "3"});
    board.Add("RN1", "R_Network08", {"COM", "R1", "R2"});
    // Of the five parts on this net, U7 is the one the message may name as driver. U3 listens on
    // its own A13, as the memory does.
    board.Connect("/BANK", {{"U2", "A13"}, {"U7", "IO1"}, {"U3", "A13"}, {"J1", "1"},
                            {"RN1", "R1"}});
    board.Connect("/EXT14", {{"U2", "A14"}, {"J1", "2"}});
    for (const auto format : testing::kDesignFormats) {
        SCOPED_TRACE(static_cast<int>(format));
        const DesignWiring found = WiringFromDesign(
            ReadDesign("board", testing::Written(board, format)), {"U2", "U1", {}, {}, {}});
        // Bits 13 and 14: 0x2000 + 0x4000.
        EXPECT_EQ(found.unknownAddress, 0x6000u);
        EXPECT_EQ(found.unknownData, 0);
        // Ten entries of three characters, comma included, cover A0 to A9, so the check stays
        // clear of the unresolved lines.
        EXPECT_EQ(Entries(found.wiring, 'A').substr(0, 30), "A0,A1,A2,A3,A4,A5,A6,A7,A8,A9,");
        // ASSERT rather than EXPECT, because the lines below index both elements.
        ASSERT_EQ(found.unresolved.size(), 2u);
        EXPECT_NE(found.unresolved[0].find("A13 (/BANK) : pilotée par U7 (GAL16V8) : "),
                  std::string::npos)
            << found.unresolved[0];
        EXPECT_NE(found.unresolved[1].find("A14 (/EXT14) : ne mène qu'à J1 (Conn_02x20) : "),
                  std::string::npos)
            << found.unresolved[1];
        // The reason is stored twice, in the list of unresolved pins and as the path of address
        // pin 13, and the two must agree.
        EXPECT_EQ(found.paths.address[13], found.unresolved[0]);
    }

    // A data pin left unresolved: the line no pin was traced to is unknown,
    // and names the pins it may read.
    board.nets.erase(std::find_if(board.nets.begin(), board.nets.end(),
                                  [](const auto& net) { return net.first == "/D5"; }));
    // With its net erased, O5 appears nowhere in this netlist text, which is why the expected
    // message calls the pin D5.
    const DesignWiring found = WiringFromDesign(ReadDesign("board.net", board.KicadNetlist()),
                                                {"U2", "U1", {}, {}, {}});
    EXPECT_EQ(found.unknownData, 1u << 5);
    EXPECT_EQ(found.paths.data[5], "lit l'une de U2 D5, non résolues");

    // An address pin a netlist leaves out, being on no net, says so too.
    const DesignWiring missing =
        WiringFromDesign(ReadDesign("board.net", Base([](int k) { return k != 3; }).KicadNetlist()),
                         {"U2", "U1", {}, {}, {}});
    // A3 appears nowhere in the netlist, yet it is reported as a missing pin and the higher lines
    // keep their places.
    EXPECT_EQ(missing.unknownAddress, 1u << 3);
    EXPECT_EQ(missing.paths.address[3], "U2 A3 : absente du schéma, ou non connectée");
}

// Inverting parts by what they are: a NAND gate with its inputs tied, a
// 4000-family inverter, a tiny inverter; a buffer whose number only begins
// like an inverter's (74HC125 is no 74HC12) passes its line straight.
TEST(DesignWiring, TellsInvertingPartsByTheirFunction)
{
    // Maker prefixes, family letters and package suffixes surround the number that counts. 4049
    // and 4050 differ by one digit, and the first inverts while the second does not.
    const std::pair<const char*, bool> parts[] = {
        {"74HC00", true},    {"SN74LS02N", true}, {"CD4049UBE", true}, {"MC14069UB", true},
        {"HEF40106BP", true}, {"74LVC1G04DBV", true}, {"74HC04PW-Q100", true},
        {"74HC125", false},  {"74HC4050", false}, {"74HCT244", false}, {"CD4050B", false},
    };
    for (const auto& [value, inverting] : parts) {
        Board board = Base([](int k) { return k != 14; });
        // All the parts get the same three pins, so the value is the one thing that can tell them
        // apart.
        board.Add("U6", value, {"1A", "1B", "1Y"});
        board.Connect("/NA14", {{"U2", "A14"}, {"U6", "1Y"}});
        // Both inputs sit on one net, which makes a two-input NAND or NOR act as an inverter:
        // NAND(x, x) = not x.
        board.Connect("/A14", {{"U6", "1A"}, {"U6", "1B"}, {"U1", "A14"}});
        const DesignWiring found = WiringFromDesign(ReadDesign("board.net", board.KicadNetlist()),
                                                    {"U2", "U1", std::nullopt, {}, {}});
        EXPECT_FALSE(found.Partial()) << value << ": " << found.UnresolvedText();
        // A14 is resolved in both cases; the inversion shows as bit 14 of the mask, and 0 also
        // proves that no other line was flagged.
        EXPECT_EQ(found.wiring.addressInverted, inverting ? 1u << 14 : 0u) << value;
    }
}

// An exclusive-or gate as a programmable inverter: the line on either input,
// the other held high (inverted) or low (straight); with both inputs
// driven, it is logic the tracer names and leaves unknown.
TEST(DesignWiring, PassesAnExclusiveOrGateAsItsHeldInputSays)
{
    struct Case {
        const char* line;
        const char* held;
        const char* level;
        // Empty when the gate must stay unresolved.
        std::optional<bool> inverted;
    };
    // Either input may be the line: 1 xor x is not x, and 0 xor x is x. /OTHER is no rail, so the
    // last gate has no known level.
    const Case cases[] = {
        {"1A", "1B", "+5V", true}, {"1B", "1A", "VCC", true},
        {"1A", "1B", "GND", false}, {"1B", "1A", "/OTHER", std::nullopt},
    };
    for (const Case& c : cases) {
        Board board = Base([](int k) { return k != 14; });
        board.Add("U8", "74HC86", {"1A", "1B", "1Y"});
        board.Connect("/NA14", {{"U2", "A14"}, {"U8", "1Y"}});
        board.Connect("/A14", {{"U8", c.line}, {"U1", "A14"}});
        // This net holds the one input pin, since Base leaves the memory's supply pins
        // unconnected. The level has to be recognised from the net's name.
        board.Connect(c.level, {{"U8", c.held}});
        const DesignWiring found = WiringFromDesign(ReadDesign("board.net", board.KicadNetlist()),
                                                    {"U2", "U1", std::nullopt, {}, {}});
        const std::string where = std::string(c.line) + " with " + c.held + " on " + c.level;
        // Must come before the checks below, which dereference c.inverted.
        if (!c.inverted) {
            EXPECT_EQ(found.unknownAddress, 1u << 14) << where;
            EXPECT_NE(found.UnresolvedText().find("pilotée par U8 (74HC86)"), std::string::npos)
                << where << ": " << found.UnresolvedText();
            continue;
        }
        EXPECT_FALSE(found.Partial()) << where << ": " << found.UnresolvedText();
        // The line number is 14 whether or not the gate inverts; the inversion is kept apart, in
        // the mask.
        EXPECT_EQ(found.wiring.address[14], 14) << where;
        EXPECT_EQ(found.wiring.addressInverted, *c.inverted ? 1u << 14 : 0u) << where;
    }
}

// Resistor arrays: an isolated one in series on the data lines (pin k faces
// pin 9 - k of eight), a bussed one pulling the address lines up to VCC,
// which passes nothing.
TEST(DesignWiring, FollowsResistorArraysInSeriesAndPassesOverPulls)
{
    Board board;
    board.Add("U1", "Z80", Joined(Names("A", 0, 14), Names("D", 0, 7)));
    board.Add("U2", "27C256", Joined(Names("A", 0, 14), Names("O", 0, 7)));
    // List order gives the pad numbers: R1.1 is pin 1 and R1.2 is pin 8, R4.1 is pin 4 and R4.2 is
    // pin 5, so the two ends of a resistor add up to 9.
    board.Add("RN1", "R_Pack04", {"R1.1", "R2.1", "R3.1", "R4.1", "R4.2", "R3.2", "R2.2", "R1.2"});
    board.Add("RN2", "R_Pack04", {"R1.1", "R2.1", "R3.1", "R4.1", "R4.2", "R3.2", "R2.2", "R1.2"});
    board.Add("RN3", "R_Network08", Joined({"COM"}, Names("R", 1, 8)));
    // The common pin ties eight pull-ups together. If the tracer passed through the array, A0-A7
    // would all reach one another.
    board.Connect("+5V", {{"RN3", "COM"}});
    for (int k = 0; k <= 14; ++k) {
        std::vector<std::pair<std::string, std::string>> pins{{"U2", "A" + std::to_string(k)},
                                                              {"U1", "A" + std::to_string(k)}};
        // R1-R8 pull up A0-A7; A8-A14 have no resistor, so both kinds of net are tried.
        if (k < 8)
            pins.push_back({"RN3", "R" + std::to_string(k + 1)});
        board.Connect("/A" + std::to_string(k), pins);
    }
    // Memory pin O(p) through a resistor to line D(7 - p).
    for (int p = 0; p < 8; ++p) {
        // For p = 5 this gives RN2 and r = 1: O5 goes in at R2.1 and comes out at R2.2 on line D2.
        const std::string pack = p < 4 ? "RN1" : "RN2";
        const int r = p % 4;
        const std::string near = "R" + std::to_string(r + 1) + ".1";
        const std::string far = "R" + std::to_string(r + 1) + ".2";
        board.Connect("/O" + std::to_string(p), {{"U2", "O" + std::to_string(p)}, {pack, near}});
        board.Connect("/D" + std::to_string(7 - p), {{pack, far}, {"U1", "D" + std::to_string(7 - p)}});
    }
    for (const auto format : testing::kDesignFormats) {
        SCOPED_TRACE(static_cast<int>(format));
        const DesignWiring found = WiringFromDesign(
            ReadDesign("board", testing::Written(board, format)), {"U2", "U1", {}, {}, {}});
        EXPECT_FALSE(found.Partial()) << found.UnresolvedText();
        EXPECT_EQ(Entries(found.wiring, 'A'), kStraight);
        // The lines come out reversed, which shows that each resistor was followed to its own far
        // end.
        EXPECT_EQ(Entries(found.wiring, 'D'), "D7,D6,D5,D4,D3,D2,D1,D0");
    }
}

// A board file that numbers its pads but does not name its pins, as a
// KiCad board never updated from its schematic: the memory's pins cannot be
// told apart, and the refusal says what to give instead.
TEST(DesignWiring, AsksForTheNetlistWhenABoardNamesNoPin)
{
    // Handwritten because KicadBoard gives each pad a pinfunction. Here a pad has a number and a
    // net, and net names like "A1" must not be taken for pin names.
    const std::string board =
        "(kicad_pcb (version 20211014)\n"
        " (footprint \"DIP-32\" (fp_text reference \"U8\") (fp_text value \"AM29F040\")\n"
        "  (pad \"12\" thru_hole (net 35 \"A1\")) (pad \"13\" thru_hole (net 36 \"D0\")))\n"
        " (footprint \"DIP-64\" (fp_text reference \"U2\") (fp_text value \"68010\")\n"
        "  (pad \"29\" thru_hole (net 35 \"A1\")) (pad \"5\" thru_hole (net 36 \"D0\"))))\n";
    try {
        WiringFromDesign(ReadDesign("68kBoard.kicad_pcb", board), {"U8", "U2", {}, {}, {}});
        // Reached when no exception came; without it the test would pass on a wrongly guessed
        // wiring.
        ADD_FAILURE() << "a wiring from unnamed pins";
    } catch (const InputRefusal& refusal) {
        EXPECT_EQ(refusal.Message(),
                  "68kBoard.kicad_pcb: U8 (AM29F040) : le dessin ne nomme pas ses broches, "
                  "seulement leurs numéros (un fichier de carte sans les noms du schéma) ; "
                  "donnez la netlist exportée du schéma");
    }
}

// Checks the text that explains each line: reference, pin number and pin name for each pin passed,
// from the memory to the microcontroller.
TEST(DesignWiring, NotesThePathOfEachLine)
{
    Board board;
    board.Add("U1", "Z80", Joined(Names("AD", 0, 7), Names("A", 8, 15)));
    board.Add("U2", "27C256", Joined(Names("A", 0, 14), Names("O", 0, 7)));
    board.Add("U5", "74HC573", Joined(Names("D", 0, 7), Names("Q", 0, 7)));
    board.Add("U6", "74HC04", {"1A", "1Y"});
    for (int i = 0; i < 8; ++i) {
        const std::string n = std::to_string(i);
        board.Connect("/AD" + n, {{"U1", "AD" + n}, {"U5", "D" + n}, {"U2", "O" + n}});
        board.Connect("/LA" + n, {{"U5", "Q" + n}, {"U2", "A" + n}});
    }
    for (int k = 8; k <= 13; ++k)
        board.Connect("/A" + std::to_string(k),
                      {{"U1", "A" + std::to_string(k)}, {"U2", "A" + std::to_string(k)}});
    board.Connect("/NA14", {{"U2", "A14"}, {"U6", "1Y"}});
    board.Connect("/A14", {{"U6", "1A"}, {"U1", "A14"}});
    const DesignWiring found = WiringFromDesign(ReadDesign("board.net", board.KicadNetlist()),
                                                {"U2", "U1", std::nullopt, {}, {}});
    // The numbers follow from the lists above: U5 has D0-D7 as 1-8, so Q0 is 9, and AD0 is the
    // first pin of U1.
    EXPECT_EQ(found.paths.address[0],
              "U2.1 A0 \xE2\x86\x92 U5.9 Q0 \xE2\x86\x92 U5.1 D0 \xE2\x86\x92 U1.1 AD0");
    EXPECT_EQ(found.paths.address[14], "U2.15 A14 \xE2\x86\x92 U6.2 1Y \xE2\x86\x92 U6.1 1A "
                                       "\xE2\x86\x92 U1.15 A14");
    // O3 comes after fifteen address pins, so it is number 19. It shares its net with AD3, and the
    // latch input there adds no step.
    EXPECT_EQ(found.paths.data[3], "U2.19 O3 \xE2\x86\x92 U1.4 AD3");
    EXPECT_EQ(found.wiring.addressInverted, 1u << 14);
}

TEST(DesignWiring, PassesThroughTheGateOfAnEagleMultiGatePart)
{
    Board board = Base([](int k) { return k != 14; });
    board.Add("U6", "74HC04N", {"A|I", "A|O", "C|I", "C|O"});
    board.Connect("/NA14", {{"U2", "A14"}, {"U6", "C|O"}});
    board.Connect("/A14", {{"U6", "C|I"}, {"U1", "A14"}});
    const DesignWiring found = WiringFromDesign(ReadDesign("board.sch", board.EagleSchematic()),
                                                {"U2", "U1", std::nullopt, {}, {}});
    EXPECT_EQ(Entries(found.wiring, 'A'), "A0,A1,A2,A3,A4,A5,A6,A7,A8,A9,A10,A11,A12,A13,/A14");
    // The Eagle text has no pin numbers, so a step shows the pin name after the reference, with
    // the gate between them for U6.
    EXPECT_EQ(found.paths.address[14], "U2.A14 \xE2\x86\x92 U6.C.O O \xE2\x86\x92 U6.C.I I "
                                       "\xE2\x86\x92 U1.A14");
}

// A 512 KiB flash whose top address pins are left floating, on no net: the
// formats that list a part's pins (Eagle's libraries, KiCad's libparts and
// pads) give its capacity and name those pins, never a 64 KiB wiring.
TEST(DesignWiring, NamesMemoryPinsOnNoNetInsteadOfShrinkingTheMemory)
{
    Board board;
    board.Add("U1", "Z80", Joined(Names("A", 0, 15), Names("D", 0, 7)));
    // Nineteen address pins, A0-A18, make 2^19 = 512 Ki addresses, but the loop below wires just
    // the first sixteen.
    board.Add("U2", "SST39SF040", Joined(Names("A", 0, 18), Names("DQ", 0, 7)));
    for (int k = 0; k <= 15; ++k)
        board.Connect("/A" + std::to_string(k),
                      {{"U2", "A" + std::to_string(k)}, {"U1", "A" + std::to_string(k)}});
    for (int p = 0; p < 8; ++p)
        board.Connect("/D" + std::to_string(p),
                      {{"U2", "DQ" + std::to_string(p)}, {"U1", "D" + std::to_string(p)}});
    // The current netlist is left out: it lists connected pins alone, so A16-A18 would not be in
    // the text at all.
    for (const auto format : {testing::DesignFormat::Eagle, testing::DesignFormat::OldKicadNetlist,
                              testing::DesignFormat::KicadBoard}) {
        SCOPED_TRACE(static_cast<int>(format));
        const DesignWiring found = WiringFromDesign(
            ReadDesign("board", testing::Written(board, format)), {"U2", "U1", {}, {}, {}});
        EXPECT_EQ(found.wiring.lines, 19);
        // Bits 16, 17 and 18, the three floating pins.
        EXPECT_EQ(found.unknownAddress, 0x70000u);
        const std::string text = found.UnresolvedText();
        for (const char* pin : {"A16", "A17", "A18"})
            EXPECT_NE(text.find(std::string(pin) + " : non connectée"), std::string::npos) << text;
        // A15 is the highest wired pin and must not be reported with them.
        EXPECT_EQ(text.find("A15 :"), std::string::npos) << text;
    }
}

// KiCad 5 boards call a footprint a module and give its reference and value
// as fp_text.
TEST(DesignWiring, ReadsAKicad5Board)
{
    std::string text = Base().KicadBoard();
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"(footprint ", "(module "},
                                   {"(property \"Reference\" ", "(fp_text reference "},
                                   {"(property \"Value\" ", "(fp_text value "}})
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
            text.replace(at, from.size(), to);
    // Proves that the rewrite took effect; otherwise the test would just read a current board
    // again.
    ASSERT_EQ(text.find("footprint"), std::string::npos);
    const DesignWiring found =
        WiringFromDesign(ReadDesign("board.kicad_pcb", text), {"U2", "U1", std::nullopt, {}, {}});
    EXPECT_EQ(Entries(found.wiring, 'A'), kStraight);
    EXPECT_EQ(Entries(found.wiring, 'D'), kStraightData);
}

// Logos, mounting holes and test points drawn on the board alone: REF** in
// KiCad 5, no reference in KiCad 9, and no net. They are no parts; two real
// parts of one reference still are refused.
TEST(DesignWiring, PassesOverBoardOnlyFootprints)
{
    // Base gives a board that resolves on its own, so a difference in the result can come from the
    // added footprints alone.
    std::string text = Base().KicadBoard();
    const std::string extras =
        "  (module \"Logo\" (fp_text reference \"REF**\") (fp_text value \"LOGO\"))\n"
        "  (module \"MountingHole\" (fp_text reference \"REF**\") (pad \"1\" thru_hole))\n"
        "  (footprint \"Hole\" (property \"Reference\" \"\") (pad \"\" np_thru_hole))\n"
        "  (footprint \"Logo\" (property \"Reference\" \"\") (property \"Value\" \"x\"))\n";
    // The last parenthesis closes kicad_pcb, so inserting before it makes the footprints children
    // of the board.
    text.insert(text.rfind(')'), extras);
    const DesignWiring found =
        WiringFromDesign(ReadDesign("board.kicad_pcb", text), {"U2", "U1", std::nullopt, {}, {}});
    EXPECT_EQ(Entries(found.wiring, 'A'), kStraight);

    // Net codes 1 and 2 are /A0 and /A1 in the text KicadBoard writes. With pads on real nets, the
    // two REF** footprints count as parts, and their shared reference is refused.
    std::string wired = Base().KicadBoard();
    wired.insert(wired.rfind(')'),
                 "  (module \"TP\" (fp_text reference \"REF**\") (pad \"1\" (net 1 \"/A0\")))\n"
                 "  (module \"TP\" (fp_text reference \"REF**\") (pad \"1\" (net 2 \"/A1\")))\n");
    // The refusal comes while reading, before a memory or microcontroller is named.
    EXPECT_THROW(ReadDesign("board.kicad_pcb", wired), InputRefusal);
}

TEST(DesignFile, RefusesTwoPartsOfOneReference)
{
    // One text per syntax, board and netlist. "U?" is what KiCad shows before annotation, and the
    // two parts cannot be told apart by it. The netlist parts are on no net and are refused all
    // the same.
    for (const char* text :
         {"(kicad_pcb (footprint \"A\" (property \"Reference\" \"U?\") (pad \"1\" (net 1 \"/A0\")))"
          " (footprint \"B\" (property \"Reference\" \"U?\") (pad \"2\" (net 1 \"/A0\"))))",
          "(export (components (comp (ref U?) (value X)) (comp (ref U?) (value Y))))"}) {
        try {
            ReadDesign("board", text);
            ADD_FAILURE() << text;
        } catch (const InputRefusal& refusal) {
            EXPECT_EQ(refusal.Message(),
                      "deux composants portent la référence « U? » : annotez le schéma");
        }
    }
}

TEST(DesignFile, RefusesWhatIsNoDesign)
{
    // Empty, cut short, another kind of KiCad file, other markup, an Eagle pinref without its pin,
    // and deep nesting that is never closed. InputRefusal must come out of each, so a different
    // exception type fails the test.
    for (const char* text : {"", "(export (nets", "(kicad_sch (version 1))", "<html></html>",
                             "<eagle><net name=\"A0\"><pinref part=\"U1\"/></net></eagle>",
                             "((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((("
                             "(((((("})
        EXPECT_THROW(ReadDesign("x", text), InputRefusal) << text;
}

} // namespace
} // namespace ravelpin::cli
