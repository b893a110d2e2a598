/*
 * Opens a file by its long-path name and keeps the handle only if what was opened suits its use.
 */
#include "open_file_win32.h"

#include "error_codes.h"
#include "system_path.h"

namespace ravelpin {

HANDLE OpenShared(const std::string& path, DWORD access, DWORD disposition, OpenAs as)
{
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself instead of its target, so the attribute
    // test below can see it.
    const DWORD flags =
        FILE_ATTRIBUTE_NORMAL | (as == OpenAs::Intermediate ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    const HANDLE file = ::CreateFileW(WidePath(path, FileOp::Open).c_str(), access, FILE_SHARE_READ,
                                      nullptr, disposition, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        ThrowLastError(FileOp::Open, path);
    const DWORD type = ::GetFileType(file);
    BY_HANDLE_FILE_INFORMATION information{};
    // Order matters: information is filled before its attributes are read, and failing to fill it
    // counts as a refusal.
    const bool refused =
        type == FILE_TYPE_PIPE ||
        (as == OpenAs::Intermediate &&
         (type != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &information) ||
          (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)));
    if (refused) {
        ::CloseHandle(file);
        ThrowError(ERROR_ACCESS_DENIED, FileOp::Open, path);
    }
    return file;
}

} // namespace ravelpin
