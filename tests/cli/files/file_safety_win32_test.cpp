/*
 * Runs the command on files in the current folder and judges it by its exit status, its error text
 * and what is left on disk.
 */
#include "cli_test_support.h"

#include "remap/check_texts.h"

#include <windows.h>

// What only Windows shows: its devices, names that ignore case, and files
// that another program holds.
namespace ravelpin::testing {
namespace {

TEST_F(CliTest, WritesIntoNulInPlace)
{
    WriteBytes("source.bin", PatternBytes(8192));
    const auto run = RunCli(With(kSwapped, {"source.bin", "NUL"}));
    EXPECT_EQ(run.status, 0) << run.err;
    // Finding source.bin alone shows that neither a file called NUL nor a temporary one was left.
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"source.bin"});
}

TEST_F(CliTest, KnowsTheSourceUnderAnotherCase)
{
    const Bytes source = PatternBytes(8192);
    WriteBytes("source.bin", source);
    const auto run = RunCli(With(kSwapped, {"source.bin", "SOURCE.BIN"}));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(kSameFileText), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes("source.bin"), source);
}

TEST_F(CliTest, ASourceAnotherProgramWritesIsRefusedWith32)
{
    WriteBytes("source.bin", PatternBytes(8192));
    // Sharing reads lets other readers in, yet an open that does not itself share writing fails
    // with error 32 as long as this handle, which has write access, stays open. It is therefore
    // closed only after the run.
    const HANDLE writer = ::CreateFileW(L"source.bin", GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    const auto run = RunCli(With(kSwapped, {"source.bin", "burn.bin"}));
    ::CloseHandle(writer);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("source.bin: le fichier est utilisé par un autre programme"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"source.bin"});
}

} // namespace
} // namespace ravelpin::testing
