// Writes past the page cache: only whole, well-placed blocks go that way,
// what follows is written as usual, and a file system refusing them still
// gets the whole file.
#include "cli_test_support.h"

#include "cli/files/direct_write.h"

#include "remap/files/file_io.h"

#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace ravelpin::testing {
namespace {

// What direct writes to the file at path need.
cli::DirectAlignment DirectAlignmentOf(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    const cli::DirectAlignment need = fd < 0 ? cli::DirectAlignment{} : cli::DirectAlignmentOf(fd);
    if (fd >= 0)
        ::close(fd);
    return need;
}

TEST_F(CliTest, WritesDirectOnlyWholeWellPlacedBlocksAndTheRestAsUsual)
{
    WriteBytes("out.bin", {});
    const cli::DirectAlignment need = DirectAlignmentOf("out.bin");
    const size_t block = std::max(need.memory, need.block);
    if (block == 0)
        GTEST_SKIP() << "the scratch folder's file system takes no direct writes";
    const Bytes pattern = PatternBytes(8 * block + 100);
    struct Case {
        const char* what;
        size_t before; // bytes already in the file
        size_t shift;  // from an aligned start in memory
        size_t size;
        size_t direct; // expected to go past the cache
    };
    const Case cases[] = {
        {"whole blocks and a tail", 0, 0, 3 * block + 100, 3 * block},
        {"whole blocks after whole blocks", 2 * block, 0, 4 * block, 4 * block},
        {"less than a block", 0, 0, block - 1, 0},
        {"a file position inside a block", 10, 0, 3 * block, 0},
        {"a start inside a block in memory", 0, 1, 3 * block, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // aligned_alloc takes whole blocks only.
        const size_t room = (pattern.size() / block + 2) * block;
        const std::unique_ptr<uint8_t, decltype(&std::free)> memory(
            static_cast<uint8_t*>(std::aligned_alloc(block, room)), &std::free);
        std::copy(pattern.begin(), pattern.end(), memory.get() + c.shift);
        const std::span<const uint8_t> bytes(memory.get() + c.shift, c.size);
        const int fd = ::open("out.bin", O_WRONLY | O_TRUNC);
        ASSERT_GE(fd, 0);
        WriteAll(fd, std::span(pattern).first(c.before), "out.bin");
        const size_t direct = cli::WriteDirect(fd, need, bytes);
        WriteAll(fd, bytes.subspan(direct), "out.bin");
        ASSERT_EQ(::close(fd), 0);
        EXPECT_EQ(direct, c.direct);
        Bytes expected(pattern.begin(), pattern.begin() + static_cast<ptrdiff_t>(c.before));
        expected.insert(expected.end(), bytes.begin(), bytes.end());
        EXPECT_EQ(ReadBytes("out.bin"), expected);
    }
}

TEST_F(CliTest, AFileSystemRefusingADirectWriteStillGetsTheWholeFile)
{
    const size_t size = size_t{1} << 20;
    WriteBytes("source.bin", PatternBytes(size));
    if (DirectAlignmentOf("source.bin").block == 0)
        GTEST_SKIP() << "the scratch folder's file system takes no direct writes";
    ASSERT_EQ(RunCli(With(SwappedOn(size), {"source.bin", "expected.bin"})).status, 0);
    // An image of 1 MiB lies on whole pages: it is written directly, at the
    // file's position, which nothing else in the run does.
    CliRun refused{With(SwappedOn(size), {"source.bin", "burn.bin"})};
    refused.wrapper = {"strace",
                       "-f",
                       "-qq",
                       "-o",
                       "/dev/null",
                       "-e",
                       "trace=pwrite64",
                       "-e",
                       "inject=pwrite64:error=EINVAL"};
    const auto run = RunCli(refused);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes("burn.bin"), ReadBytes("expected.bin"));
}

} // namespace
} // namespace ravelpin::testing
