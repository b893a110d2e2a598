/*
 * Checks which code an EInOutError carries for a Windows error. One test hands error values
 * straight to ThrowError, the other lets CreateFileW fail and has ThrowLastError pick the error
 * up.
 */
#include "remap/exception.h"
#include "remap/files/error_codes.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace ravelpin {
namespace {

// Gives the code that ThrowError puts in its exception for err. The final 0 is reached only when
// nothing was thrown; no row expects 0, so that fails the test as well.
int32_t CodeOf(DWORD err)
{
    try {
        ThrowError(static_cast<int>(err), FileOp::Open, "x.bin");
    } catch (const EInOutError& error) {
        // The diagnostic has to name both the system call and the path.
        EXPECT_NE(error.Diagnostic().find("CreateFile(x.bin): "), std::string::npos);
        return error.Code();
    }
    return 0;
}

// GetLastError() is the table's code; the few that Windows has twice fold
// into one, and the rest are "any other".
TEST(ThrowError, TakesWindowsCodesAsTheTableHasThem)
{
    const std::pair<DWORD, int32_t> rows[] = {
        {ERROR_FILE_NOT_FOUND, 2},
        {ERROR_PATH_NOT_FOUND, 3},
        {ERROR_TOO_MANY_OPEN_FILES, 4},
        {ERROR_ACCESS_DENIED, 5},
        {ERROR_SHARING_VIOLATION, 32},
        {ERROR_LOCK_VIOLATION, 32},
        {ERROR_DISK_FULL, 112},
        {ERROR_HANDLE_DISK_FULL, 112},
        {ERROR_INVALID_NAME, 123},
        {ERROR_DIRECTORY, 123},
        {ERROR_FILENAME_EXCED_RANGE, 206},
        {ERROR_IO_DEVICE, 1117},
        {ERROR_CANT_RESOLVE_FILENAME, 1921},
        {ERROR_NOT_READY, 31},
        {ERROR_INVALID_HANDLE, 31},
    };
    for (const auto& [err, code] : rows)
        EXPECT_EQ(CodeOf(err), code) << "error " << err;
}

TEST(ThrowLastError, TellsMissingFileFromMissingFolder)
{
    const auto codeFor = [](const wchar_t* path) {
        ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        try {
            // The error is read from the thread's last-error value, so no other system call may
            // come between CreateFileW and this one.
            ThrowLastError(FileOp::Open, "x");
        } catch (const EInOutError& error) {
            return error.Code();
        }
        return 0;
    };
    EXPECT_EQ(codeFor(L"no-such-file-in-current-folder"), 2);
    EXPECT_EQ(codeFor(L"no-such-folder-here\\file"), 3);
}

} // namespace
} // namespace ravelpin
