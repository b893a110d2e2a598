/*
 * Answers questions about paths without reading any file's contents. A path that WidePath refuses,
 * or that cannot be examined, gives false instead of an exception.
 */
#include "file_system.h"

#include "exception.h"
#include "wide_path_win32.h"

#include <windows.h>

namespace ravelpin {

namespace {

// The volume and index that name a file whatever path leads to it.
bool Identity(const std::string& path, BY_HANDLE_FILE_INFORMATION& information)
{
    std::wstring wide;
    try {
        wide = WidePath(path, FileOp::Open);
    } catch (const EInOutError&) {
        return false;
    }
    // Access 0 asks for the file's information only, and full sharing lets others keep reading,
    // writing or deleting it. Backup semantics are needed for a folder to open as well.
    const HANDLE file =
        ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // The result is kept so that the handle is closed whether or not the query succeeded.
    const bool known = ::GetFileInformationByHandle(file, &information);
    ::CloseHandle(file);
    return known;
}

} // namespace

bool FileExists(const std::string& path)
{
    try {
        const DWORD attributes = ::GetFileAttributesW(WidePath(path, FileOp::Open).c_str());
        // The failure value has all its bits set, the directory bit among them, so both tests give
        // false for a missing path.
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    } catch (const EInOutError&) {
        return false;
    }
}

bool SameFile(const std::string& first, const std::string& second)
{
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    // The 64-bit file index comes in two halves and is unique only within its volume, so all three
    // numbers must match.
    return Identity(first, a) && Identity(second, b) &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

} // namespace ravelpin
