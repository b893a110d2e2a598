/*
 * Turns a Windows error number into an EInOutError. Code folds the number into the message table,
 * SystemReason words it in French, and SystemText fetches Windows' own wording for the diagnostic
 * and for reasons not listed. ThrowError joins them. ThrowLastError feeds it GetLastError, so no
 * other Windows call may come between the failure and the throw.
 */
#include "error_codes.h"

#include "remap/exception.h"
#include "system_path.h"

#include <windows.h>

namespace ravelpin {

namespace {

// ERROR_DIRECTORY_NOT_SUPPORTED, which MinGW's headers lack.
constexpr int kDirectoryNotSupported = 336;

const char* OpName(FileOp op)
{
    switch (op) {
    case FileOp::Open: return "CreateFile";
    case FileOp::Read: return "ReadFile";
    case FileOp::Write: return "WriteFile";
    case FileOp::Close: return "CloseHandle";
    }
    return "?";
}

// Windows' own codes are the table's; the few it has two of are folded.
int32_t Code(int err)
{
    switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_DISK_FULL:
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_IO_DEVICE:
    // These numbers already are table codes and pass through: ERROR_SHARING_VIOLATION stays 32.
    case ERROR_CANT_RESOLVE_FILENAME: return err;
    // A locked region and a refused share both come out as 32.
    case ERROR_LOCK_VIOLATION: return ERROR_SHARING_VIOLATION;
    case kDirectoryNotSupported: return ERROR_ACCESS_DENIED;
    case ERROR_HANDLE_DISK_FULL: return ERROR_DISK_FULL;
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY: return ERROR_INVALID_NAME;
    // Unlisted numbers share 31; ERROR_NOT_READY, for one, is told apart only by its reason and
    // diagnostic.
    default: return 31;
    }
}

// The system's own text, in whatever language it speaks, for diagnostics.
std::string SystemText(int err)
{
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER Windows allocates the text and stores its address in
    // text, hence the pointer's own address passed as the buffer; LocalFree must release it, and
    // accepts null if nothing was allocated. FORMAT_MESSAGE_IGNORE_INSERTS leaves placeholders
    // such as %1 alone, as no arguments are supplied.
    const DWORD size = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(err), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = size > 0 && text ? std::wstring(text, size) : L"";
    ::LocalFree(text);
    // Trims the ending so the text can sit inside a sentence: "Access is denied." and its line
    // break become "Access is denied".
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L'.' || message.back() == L' '))
        message.pop_back();
    // A number Windows has no text for still gives something readable, such as "error 99999".
    return message.empty() ? "error " + std::to_string(err) : Narrowed(message);
}

} // namespace

std::string SystemReason(int err)
{
    switch (err) {
    case ERROR_FILE_NOT_FOUND: return "fichier introuvable";
    case ERROR_PATH_NOT_FOUND: return "chemin introuvable";
    case ERROR_TOO_MANY_OPEN_FILES: return "trop de fichiers ouverts";
    case ERROR_ACCESS_DENIED: return "accès refusé";
    case kDirectoryNotSupported: return "c'est un dossier";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return "le fichier est utilisé par un autre programme";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "plus de place sur le périphérique";
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY: return "nom de fichier incorrect";
    case ERROR_FILENAME_EXCED_RANGE: return "nom de fichier trop long";
    case ERROR_CANT_RESOLVE_FILENAME: return "trop de niveaux de liens symboliques";
    case ERROR_IO_DEVICE: return "erreur d'entrée-sortie";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return "le fichier existe";
    case ERROR_NOT_READY: return "le périphérique n'est pas prêt";
    case ERROR_WRITE_PROTECT: return "support protégé en écriture";
    case ERROR_BROKEN_PIPE: return "tube brisé";
    default: return "erreur système " + std::to_string(err) + " (" + SystemText(err) + ")";
    }
}

void ThrowError(int err, FileOp op, const std::string& path)
{
    // err is held by value, so the calls SystemText makes cannot disturb the number being
    // reported.
    throw EInOutError(Code(err), SystemReason(err),
                      std::string(OpName(op)) + "(" + path + "): " + SystemText(err));
}

void ThrowLastError(FileOp op, const std::string& path)
{
    ThrowError(static_cast<int>(::GetLastError()), op, path);
}

void ThrowIsFolder(FileOp op, const std::string& path)
{
    // Given without a failed call; Code turns it into 5, while SystemReason keeps a wording
    // distinct from plain access denied.
    ThrowError(kDirectoryNotSupported, op, path);
}

} // namespace ravelpin
