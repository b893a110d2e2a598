/*
 * Tells what a path or a standard stream refers to on Windows. FileExists needs only the
 * attributes of the name, while both IdentityOf overloads obtain a handle and share
 * IdentityOfHandle. A path's handle is opened and closed here; a standard stream's is borrowed and
 * stays open.
 */
#include "file_system.h"

#include "remap/exception.h"
#include "system_path.h"

#include <windows.h>

namespace ravelpin {

namespace {

std::optional<FileIdentity> IdentityOfHandle(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(file, &information))
        return std::nullopt;
    // The index comes in two 32-bit halves: high 1 and low 5 make 4294967301.
    return FileIdentity{information.dwVolumeSerialNumber,
                        (uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow,
                        !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                            ::GetFileType(file) == FILE_TYPE_DISK};
}

} // namespace

bool FileExists(const std::string& path)
{
    try {
        const DWORD attributes = ::GetFileAttributesW(WidePath(path, FileOp::Open).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    } catch (const EInOutError&) {
        // WidePath throws for a name that is empty, too long or not UTF-8; the caller just gets
        // false.
        return false;
    }
}

std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    std::wstring wide;
    try {
        wide = WidePath(path, FileOp::Open);
    } catch (const EInOutError&) {
        return std::nullopt;
    }
    // Zero access asks for metadata only, so this does not collide with a reader or writer already
    // holding the file. FILE_FLAG_BACKUP_SEMANTICS lets folders open too.
    const HANDLE file =
        ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const auto identity = IdentityOfHandle(file);
    ::CloseHandle(file);
    return identity;
}

std::optional<FileIdentity> IdentityOf(StandardStream stream)
{
    const HANDLE file =
        ::GetStdHandle(stream == StandardStream::Input ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE);
    // GetStdHandle gives null when the process has no such stream and INVALID_HANDLE_VALUE when it
    // fails.
    if (file == nullptr || file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    return IdentityOfHandle(file);
}

} // namespace ravelpin
