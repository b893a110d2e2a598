/*
 * Tests how records are read and how bad input is turned away. One test calls the Intel HEX reader
 * directly and compares the addresses and bytes it hands to its callback. The other drives the
 * whole command through a table of faulty files and options, running each case in the same folder
 * and checking status, message and absence of output. Because the input names are reused, a single
 * count of the folder at the end covers all the cases.
 */
#include "cli_test_support.h"

#include "remap/exception.h"
#include "remap/records/intel_hex.h"
#include "remap/records/s_records.h"

#include <cstdlib>
#include <filesystem>
#include <tuple>

namespace ravelpin::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

TEST(IntelHexReader, FollowsSegmentAndLinearAddressingAndIgnoresStartRecords)
{
    // A segment value is multiplied by 16, so 0x1000 gives base 0x10000; a linear value is shifted
    // left by 16 bits, so 2 gives 0x20000. Line ends are mixed on purpose of the check: both CR LF
    // and LF must be accepted.
    const std::string text = ":020000021000EC\r\n"   // segment 0x1000: base 0x10000
                             ":03FFFF00AABBCCCE\r\n" // wraps within its segment
                             ":0400000300001234B3\n" // start segment address
                             ":020000040002F8\n"     // linear base 0x20000
                             ":01000500DD1D\n"
                             ":0400000500000100F6\n" // start linear address
                             ":00000001FF\n"
                             "garbage after the end\n";
    std::vector<std::pair<uint64_t, Bytes>> records;
    // The bytes are copied out of the span, so the comparison does not depend on how long the
    // reader keeps them.
    ReadIntelHex(text, [&](uint64_t address, std::span<const uint8_t> bytes, uint64_t) {
        records.emplace_back(address, Bytes(bytes.begin(), bytes.end()));
    });
    // The three bytes at offset 0xFFFF come as two pieces: AA at 0x1FFFF, then BB and CC back at
    // 0x10000, because the offset wraps to 0 without moving the segment. The last byte is at
    // 0x20000 + 5. Start records and the text after the end yield nothing.
    const std::vector<std::pair<uint64_t, Bytes>> expected{
        {0x1FFFF, {0xAA}}, {0x10000, {0xBB, 0xCC}}, {0x20005, {0xDD}}};
    EXPECT_EQ(records, expected);
}

struct BadInput {
    const char* name;
    const char* file;
    // A string with its own length, since some contents hold a NUL byte that would cut a plain C
    // string short.
    std::string content;
    // Options added to the default 4Ko capacity. That capacity has twelve address lines, A0 to
    // A11, so wirings list twelve names, and A12 or A15 lies beyond the image.
    std::vector<std::string> args;
    // 1 when the file's data or the wiring is refused, 64 when an option or its value is.
    int status;
    std::string message;
};

TEST_F(CliTest, RefusesBadInputClearlyAndWritesNothing)
{
    // Apart from the fault under test, checksums have to be right, or another message would come
    // first. In HEX the sum of all bytes is 0 modulo 256: 01+00+00+00+41 is 42, hence BE. In
    // S-records it is the complement of the sum: 04+00+00+41 is 45, hence BA. Literals are split
    // after \0 and \xE9 because the digits that follow would otherwise be taken into the escape.
    const std::vector<BadInput> cases{
        {"HEX checksum",
         "in.hex",
         ":0100000041BE\n:0100010042BB\n:00000001FF\n",
         {},
         1,
         "in.hex:2: somme de contrôle incorrecte"},
        {"HEX odd digits",
         "in.hex",
         ":0100000041BE\n:010001004\n:00000001FF\n",
         {},
         1,
         "in.hex:2: nombre impair de chiffres hexadécimaux"},
        {"HEX odd digits, the last no digit",
         "in.hex",
         ":0100000041BE\n:010001004Z\n:00000001FF\n",
         {},
         1,
         "in.hex:2: caractère non hexadécimal « Z »"},
        {"HEX unknown type",
         "in.hex",
         ":0100000641B8\n:00000001FF\n",
         {},
         1,
         "in.hex:1: type d'enregistrement inconnu 6"},
        {"HEX truncated line",
         "in.hex",
         ":0100000041BE\n:0400000041\n:00000001FF\n",
         {},
         1,
         "in.hex:2: enregistrement tronqué"},
        {"HEX not a hex digit",
         "in.hex",
         ":01000000G1BE\n:00000001FF\n",
         {},
         1,
         "in.hex:1: caractère non hexadécimal « G »"},
        {"HEX without an end",
         "in.hex",
         ":0100000041BE\n",
         {},
         1,
         "in.hex:2: fin du fichier sans enregistrement de fin"},
        {"S-record checksum",
         "in.s19",
         "S104000041BB\nS9030000FC\n",
         {},
         1,
         "in.s19:1: somme de contrôle incorrecte"},
        {"S-record unknown type",
         "in.s19",
         "S104000041BA\nS4030000FC\nS9030000FC\n",
         {},
         1,
         "in.s19:2: type d'enregistrement inconnu S4"},
        {"S-record truncated",
         "in.s19",
         "S1040000\nS9030000FC\n",
         {},
         1,
         "in.s19:1: enregistrement tronqué"},
        {"S-record wrong count",
         "in.s19",
         "S104000041BA\nS5030002FA\nS9030000FC\n",
         {},
         1,
         "in.s19:2: le comptage annonce 2 enregistrements de données, il y en a 1"},
        {"data beyond the capacity",
         "in.hex",
         ":0100000041BE\n:02100000AABB89\n:00000001FF\n",
         {},
         1,
         "au-delà de la capacité (4Ko), dès l'adresse 0x001000"},
        {"HEX holding a NUL byte",
         "in.hex",
         ":0100000041BE\n:01000100\0"
         "42BC\n:00000001FF\n"s,
         {},
         1,
         "in.hex:2: caractère non hexadécimal (octet 0)"},
        {"HEX holding a Latin-1 byte",
         "in.hex",
         ":0100000041BE\n:01000100\xE9"
         "42BC\n:00000001FF\n",
         {},
         1,
         "in.hex:2: caractère non hexadécimal (octet 233)"},
        {"HEX with a ; comment line",
         "in.hex",
         ":0100000041BE\n; version 2\n:00000001FF\n",
         {},
         1,
         "in.hex:2: un enregistrement Intel HEX commence par « : »"},
        {"HEX after a title line",
         "in.hex",
         "firmware v2\n:0100000041BE\n:00000001FF\n",
         {},
         1,
         "in.hex:1: un enregistrement Intel HEX commence par « : »"},
        {"HEX record after the end",
         "in.hex",
         ":0100000041BE\n:00000001FF\n:0100010042BC\n:00000001FF\n",
         {},
         1,
         "in.hex:3: enregistrement après l'enregistrement de fin"},
        {"HEX without data",
         "in.hex",
         ":00000001FF\n",
         {},
         1,
         "in.hex: la source ne contient aucune donnée ; --allow-empty"},
        {"empty source", "in.bin", "", {}, 1, "in.bin: la source ne contient aucune donnée"},
        {"S-records without their end",
         "in.s19",
         "S104000041BA\nS104000142B8\n",
         {},
         1,
         "in.s19:3: fin du fichier sans enregistrement de fin (S7, S8, S9) ni de comptage"},
        {"S-records with a count before more data",
         "in.s19",
         "S104000041BA\nS5030001FB\nS104000142B8\n",
         {},
         1,
         "in.s19:4: fin du fichier sans enregistrement de fin"},
        {"S-records holding a NUL byte",
         "in.s19",
         "S1040000\0"
         "41BA\nS9030000FC\n"s,
         {},
         1,
         "in.s19:1: caractère non hexadécimal (octet 0)"},
        {"capacity in kilobits",
         "in.bin",
         std::string(4096, 'x'),
         {"-c", "32Kb"},
         64,
         "« b » désigne des bits"},
        {"an address given twice",
         "in.hex",
         ":0100000041BE\n:0100000042BD\n:00000001FF\n",
         {},
         1,
         "in.hex:2: l'adresse 0x000000 reçoit une deuxième valeur, différente"},
        {"binary longer than the capacity",
         "in.bin",
         std::string(4097, 'x'),
         {},
         1,
         "dès l'adresse 0x001000"},
        {"descramble of a repeated line",
         "in.bin",
         std::string(4096, 'x'),
         {"-r", "-a", "A0,A1,A3,A3,A4,A5,A6,A7,A8,A9,A10,A11"},
         1,
         "le câblage ne peut pas être défait : la ligne A3 est reliée aux broches A2, A3"},
        {"descramble of a line beyond the capacity",
         "in.bin",
         std::string(4096, 'x'),
         {"-r", "-a", "A0,A1,A2,A3,A4,A5,A6,A7,A8,A9,A10,A12", "-d", "D0,D0,D2,D3,D4,D5,D6,D7"},
         1,
         "la broche A11 est reliée à la ligne A12, au-delà de la capacité ; "
         "la broche D0 est reliée aux lignes D0, D1"},
        {"scramble reading outside",
         "in.bin",
         std::string(4096, 'x'),
         {"-a", "A0,A1,A2,A3,A4,A5,A6,A7,A8,A9,A10,A15"},
         1,
         "Le câblage de la broche A11 fait lire au-delà de la fin de l'image"},
        {"unknown option",
         "in.bin",
         std::string(4096, 'x'),
         {"--frobnicate"},
         64,
         "option inconnue « --frobnicate »"},
        {"unknown short option",
         "in.bin",
         std::string(4096, 'x'),
         {"-z"},
         64,
         "option inconnue « -z »"},
        {"bad capacity",
         "in.bin",
         std::string(4096, 'x'),
         {"-c", "3Ko"},
         64,
         "capacité inconnue « 3Ko »"},
        {"bad fill",
         "in.bin",
         std::string(4096, 'x'),
         {"--fill", "0x100"},
         64,
         "octet de remplissage incorrect"},
        {"S19 beyond 64 KiB",
         "in.bin",
         std::string(4096, 'x'),
         {"-c", "128Ko", "-O", "s19"},
         64,
         "S1 n'adressent que 64 Ko"},
    };
    for (const auto& c : cases) {
        WriteBytes(c.file, Bytes(c.content.begin(), c.content.end()));
        std::vector<std::string> args{"-c", "4Ko"};
        // The case's options come after the default capacity, so its own -c has to win: with 4Ko
        // still in force, the S19 case would fit within 64 KiB and not be refused.
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {c.file, "out.bin"});
        const auto run = RunCli(args);
        // Expectations rather than assertions let the remaining cases run after a failure, and the
        // case name tells which one failed.
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        EXPECT_TRUE(run.out.empty()) << c.name;
        // Nothing removes out.bin between cases, so one written by mistake would make the later
        // cases fail here as well.
        EXPECT_FALSE(fs::exists("out.bin")) << c.name;
    }
    // The three entries are in.hex, in.s19 and in.bin, overwritten from case to case. Any further
    // entry was left by a run, whatever its name.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 3)
        << "a temporary file was left behind";
}

} // namespace
} // namespace ravelpin::testing
