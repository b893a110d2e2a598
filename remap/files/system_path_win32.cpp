#include "system_path.h"

#include <windows.h>

namespace ravelpin {

std::wstring Widened(const std::string& text, FileOp op, const std::string& path)
{
    if (text.empty())
        return {};
    const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                           static_cast<int>(text.size()), nullptr, 0);
    if (size <= 0)
        ThrowError(ERROR_INVALID_NAME, op, path);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                          wide.data(), size);
    return wide;
}

std::string Narrowed(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(size > 0 ? size : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                          size, nullptr, nullptr);
    return narrow;
}

std::wstring WidePath(const std::string& path, FileOp op)
{
    if (path.empty())
        ThrowError(ERROR_PATH_NOT_FOUND, op, path);
    const std::wstring wide = Widened(path, op, path);
    // No file system takes a name longer than 255: say so before Windows
    // (or Wine) answers with a stranger code.
    size_t component = 0;
    for (wchar_t c : wide) {
        component = c == L'\\' || c == L'/' ? 0 : component + 1;
        if (component > 255)
            ThrowError(ERROR_FILENAME_EXCED_RANGE, op, path);
    }
    if (wide.starts_with(L"\\\\?\\") || wide.starts_with(L"\\\\.\\"))
        return wide;
    // Windows drops the blanks and dots that end a name, so a name made of
    // them alone would open the folder it sits in.
    const std::wstring last = wide.substr(wide.find_last_of(L"\\/") + 1);
    if (!last.empty() && last != L"." && last != L".." &&
        last.find_first_not_of(L" .") == std::wstring::npos)
        ThrowError(ERROR_INVALID_NAME, op, path);
    const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        ThrowError(static_cast<int>(::GetLastError()), op, path);
    std::wstring full(size, L'\0');
    const DWORD used = ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    full.resize(used);
    if (full.starts_with(L"\\\\.\\")) // a device: NUL, CON, COM1
        return full;
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

} // namespace ravelpin
