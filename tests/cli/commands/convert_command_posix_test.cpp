#include "cli_test_support.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

// What only POSIX can show: permissions an ordinary user meets, pipes and
// symbolic links, none of which Wine can make.
namespace ravelpin::testing {
namespace {

namespace fs = std::filesystem;

TEST_F(CliTest, AnUnwritableDestinationKeepsItsOldContent)
{
    WriteBytes("source.bin", PatternBytes(8192));
    fs::create_directory("closed");
    WriteBytes("closed/burn.bin", {1, 2, 3});
    ::chmod("closed", 0555);
    CliRun unprivileged{With(kSwapped, {"source.bin", "closed/burn.bin"})};
    unprivileged.unprivileged = true;
    const auto run = RunCli(unprivileged);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "ravelpin-cli: closed/burn.bin: permission refusée\n");
    EXPECT_EQ(ReadBytes("closed/burn.bin"), (Bytes{1, 2, 3}));
    EXPECT_EQ(std::distance(fs::directory_iterator("closed"), fs::directory_iterator()), 1);

    const auto missingFolder = RunCli(With(kSwapped, {"source.bin", "nowhere/burn.bin"}));
    EXPECT_EQ(missingFolder.status, 2);
    EXPECT_EQ(missingFolder.err,
              "ravelpin-cli: nowhere/burn.bin: fichier ou dossier introuvable\n");
}

TEST_F(CliTest, WritesIntoAPipeWithoutReplacingIt)
{
    WriteBytes("source.bin", PatternBytes(8192));
    ASSERT_EQ(RunCli(With(kSwapped, {"source.bin", "burn.bin"})).status, 0);
    ASSERT_EQ(::mkfifo("pipe.bin", 0600), 0);
    std::string piped;
    std::thread reader([&] {
        std::ifstream in("pipe.bin", std::ios::binary);
        piped.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    const auto run = RunCli(With(kSwapped, {"--allow-pipes", "source.bin", "pipe.bin"}));
    reader.join();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(piped, AsText(ReadBytes("burn.bin")));
    EXPECT_TRUE(fs::is_fifo("pipe.bin"));

    const auto verify = RunCli(With(kSwapped, {"--verify", "source.bin", "pipe.bin"}));
    EXPECT_EQ(verify.status, 64);
    EXPECT_NE(verify.err.find("ce doit être un fichier ordinaire"), std::string::npos);
    EXPECT_EQ(RunCli(With(kSwapped, {"--verify", "-", "-"})).status, 64);
}

TEST_F(CliTest, ReplacesAnOldDestinationThroughItsLink)
{
    WriteBytes("source.bin", PatternBytes(8192));
    WriteBytes("real.bin", {9});
    ::chmod("real.bin", 0640);
    fs::create_symlink("real.bin", "link.bin");
    ASSERT_EQ(RunCli(With(kSwapped, {"source.bin", "link.bin"})).status, 0);
    EXPECT_TRUE(fs::is_symlink("link.bin"));
    EXPECT_EQ(fs::file_size("real.bin"), 8192u);
    EXPECT_EQ(fs::status("real.bin").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A file's CRC-32 as gzip, a tool of every system, stores it (the last eight
// bytes of its output hold it, low byte first), and its byte sum as od and
// awk count it.
std::string SystemSums(const std::string& path)
{
    const std::string command =
        "printf 'somme 0x%04X  CRC-32 %s' $(od -An -v -tu1 " + path +
        " | awk '{for (i = 1; i <= NF; i++) s += $i} END {print s % 65536}') $(gzip -c " + path +
        " | tail -c 8 | od -An -tx4 -N4)";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    if (pipe)
        ::pclose(pipe);
    return out;
}

// --sum gives, for the chip and for the image the microcontroller sees, the
// byte sum and the CRC-32 a system's own tools give for the same bytes; in
// records too, and on standard error when the image goes to standard output.
TEST_F(CliTest, SumsAreThoseOfTheSystemsTools)
{
    WriteBytes("image.bin", PatternBytes(32768, 5));
    const std::vector<std::string> board{"-c", "27C256", "-a",
                                         "A14,A1,/A0,A2,A4,A5,A6,A7,A8,A9,A10,A11,A12,A13,A3",
                                         "-d", "D0,/D1,D2,D3,D4,D5,D7,D6"};
    ASSERT_EQ(RunCli(With(board, {"image.bin", "chip.bin"})).status, 0);
    const std::string chip = SystemSums("chip.bin");
    const std::string seen = SystemSums("image.bin");
    ASSERT_EQ(chip.size(), 29u) << chip;
    EXPECT_NE(chip, seen);
    for (const char* destination : {"chip.bin", "chip.hex"}) {
        const auto run = RunCli(With(board, {"--sum", "image.bin", destination}));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, chip + "  mémoire à programmer  " + destination + "\n" + seen +
                               "  vue du microcontrôleur  image.bin\n");
    }
    const auto back = RunCli(With(board, {"--verify", "-r", "chip.hex", "back.bin"}));
    EXPECT_EQ(back.out, chip + "  mémoire à programmer  chip.hex\n" + seen +
                            "  vue du microcontrôleur  back.bin\n");
    const auto piped = RunCli(With(board, {"--sum", "image.bin", "-"}));
    EXPECT_EQ(piped.out.size(), 32768u);
    EXPECT_EQ(piped.err, "ravelpin-cli: " + chip + "  mémoire à programmer  (sortie standard)\n" +
                             "ravelpin-cli: " + seen + "  vue du microcontrôleur  image.bin\n");
}

// The sum of a file's 16-bit words, low byte first, as od and awk count it.
std::string SystemWordSum(const std::string& path)
{
    const std::string command =
        "printf '0x%04X' $(od -An -v -tu2 --endian=little " + path +
        " | awk '{for (i = 1; i <= NF; i++) s += $i} END {print s % 65536}')";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[64];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    if (pipe)
        ::pclose(pipe);
    return out;
}

// On a 16-bit bus, each memory has its line of sums, and a word-wide one its
// word sum too.
TEST_F(CliTest, SixteenBitSumsAreThoseOfTheSystemsTools)
{
    WriteBytes("image.bin", PatternBytes(65536, 16));
    const std::vector<std::string> data{
        "-d", "D8,D9,D10,D11,D12,D13,D14,D15,D0,/D1,D2,D3,D4,D5,D6,D7"};
    const auto pair = RunCli(With(data, {"-c", "27C256", "--byte-order", "big", "--sum",
                                         "--pair", "low.bin", "high.bin", "image.bin"}));
    ASSERT_EQ(pair.status, 0) << pair.err;
    EXPECT_EQ(pair.out, SystemSums("low.bin") + "  mémoire D0-D7 à programmer  low.bin\n" +
                            SystemSums("high.bin") + "  mémoire D8-D15 à programmer  high.bin\n" +
                            SystemSums("image.bin") + "  vue du microcontrôleur  image.bin\n");
    const auto wide = RunCli(
        With(data, {"-c", "64K", "--byte-order", "big", "--sum", "image.bin", "chip.bin"}));
    ASSERT_EQ(wide.status, 0) << wide.err;
    const std::string chip = SystemSums("chip.bin");
    ASSERT_EQ(chip.size(), 29u) << chip;
    EXPECT_EQ(wide.out, "somme des octets " + chip.substr(6, 8) + "somme des mots " +
                            SystemWordSum("chip.bin") + "  " + chip.substr(14) +
                            "  mémoire de 16 bits à programmer  chip.bin\n" +
                            SystemSums("image.bin") + "  vue du microcontrôleur  image.bin\n");
    // Written high byte first, the chip's words still sum alike.
    const auto swapped = RunCli(With(data, {"-c", "64K", "--byte-order", "big",
                                            "--chip-byte-order", "big", "--sum", "image.bin",
                                            "chip-be.bin"}));
    ASSERT_EQ(swapped.status, 0) << swapped.err;
    EXPECT_NE(swapped.out.find("somme des mots " + SystemWordSum("chip.bin")), std::string::npos)
        << swapped.out;
}

} // namespace
} // namespace ravelpin::testing
