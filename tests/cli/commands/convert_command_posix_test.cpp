#include "cli_test_support.h"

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

} // namespace
} // namespace ravelpin::testing
