/*
 * Checks how errno values become the codes an EInOutError carries, first through the plain
 * mapping, then through the throwing function, which has to find out by itself whether the path's
 * folder exists.
 */
#include "remap/exception.h"
#include "remap/files/error_codes_posix.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace ravelpin {
namespace {

TEST(CodeFromErrno, MapsEveryRow)
{
    struct Row {
        int err;
        FileOp op;
        bool folderExists;
        int32_t code;
    };
    // The same errno can give two codes: ENOENT is 2 when the folder exists and 3 when not, and
    // EINVAL is 123 on Open but 31 on Write. EBADF and EXDEV also expect 31.
    const std::vector<Row> rows{
        {ENOENT, FileOp::Open, true, 2},         {ENOENT, FileOp::Open, false, 3},
        {ENOTDIR, FileOp::Open, true, 3},        {EMFILE, FileOp::Open, true, 4},
        {ENFILE, FileOp::Open, true, 4},         {EACCES, FileOp::Open, true, 5},
        {EPERM, FileOp::Open, true, 5},          {EROFS, FileOp::Open, true, 5},
        {EISDIR, FileOp::Open, true, 5},         {ENOSPC, FileOp::Write, true, 112},
        {EDQUOT, FileOp::Close, true, 112},      {EINVAL, FileOp::Open, true, 123},
        {EILSEQ, FileOp::Open, true, 123},       {EINVAL, FileOp::Write, true, 31},
        {ENAMETOOLONG, FileOp::Open, true, 206}, {ELOOP, FileOp::Open, true, 1921},
        {EIO, FileOp::Read, true, 1117},         {EBADF, FileOp::Read, true, 31},
        {EXDEV, FileOp::Open, true, 31},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CodeFromErrno(row.err, row.op, row.folderExists), row.code)
            << "errno " << row.err;
}

TEST(ThrowLastError, TellsMissingFileFromMissingFolderAndKeepsDiagnostic)
{
    const auto codeFor = [](const std::string& path) {
        // Set by hand, as no file is opened: only the path differs between the calls.
        errno = ENOENT;
        try {
            ThrowLastError(FileOp::Open, path);
        } catch (const EInOutError& error) {
            EXPECT_NE(error.Diagnostic().find("open(" + path + ")"), std::string::npos);
            return error.Code();
        }
        // Reached when nothing was thrown; 0 matches none of the expected codes.
        return 0;
    };
    EXPECT_EQ(codeFor("/tmp/no-such-file-here"), 2);
    EXPECT_EQ(codeFor("/no-such-folder-here/file"), 3);
    // A bare name has no folder part and must count as lying in the current folder, so 2 and not
    // 3.
    EXPECT_EQ(codeFor("no-such-file-in-current-folder"), 2);
}

} // namespace
} // namespace ravelpin
