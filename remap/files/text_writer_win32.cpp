#include "text_writer.h"

#include "error_codes.h"
#include "handle_io_win32.h"
#include "open_file_win32.h"

namespace ravelpin {

TextWriter::~TextWriter()
{
    if (file_ != -1)
        ::CloseHandle(Handle(file_));
}

void TextWriter::Create(const std::string& path, OpenAs as)
{
    // Opened without truncating: a file another program holds keeps its
    // content (code 32); it is emptied once this writer holds it, and only
    // when it is a file on disk (NUL has no end to set).
    const HANDLE file = OpenShared(path, GENERIC_WRITE, OPEN_ALWAYS, as);
    if (::GetFileType(file) == FILE_TYPE_DISK && !::SetEndOfFile(file)) {
        const DWORD err = ::GetLastError();
        ::CloseHandle(file);
        ThrowError(static_cast<int>(err), FileOp::Open, path);
    }
    file_ = reinterpret_cast<intptr_t>(file);
    path_ = path;
    used_ = 0;
}

void TextWriter::Close()
{
    if (used_ > 0)
        WriteBlock();
    const HANDLE file = Handle(file_);
    file_ = -1;
    if (!::CloseHandle(file))
        ThrowLastError(FileOp::Close, path_);
}

} // namespace ravelpin
