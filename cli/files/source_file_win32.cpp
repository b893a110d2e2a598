/*
 * Reads a file or standard input through a Windows handle, with failures renamed after the file by
 * Naming. The constructor records the size and last write time of a disk file, and CheckUnchanged,
 * called after reading, queries the same handle again and throws if either differs.
 */
#include "source_file.h"

#include "cli/failure_places.h"

#include "remap/files/error_codes.h"
#include "remap/files/file_io.h"
#include "remap/files/system_path.h"

#include <windows.h>

namespace ravelpin::cli {

namespace {

constexpr const char* kStandardInput = "entrée standard";

} // namespace

SourceFile::SourceFile(const std::string& path, NamedPipes, const std::string& name)
    : name_(!name.empty() ? name
            : path == "-" ? kStandardInput
                          : path)
{
    owned_ = path != "-";
    BY_HANDLE_FILE_INFORMATION information{};
    Naming(name_, [&] {
        const HANDLE file =
            owned_
                ? ::CreateFileW(WidePath(path, FileOp::Open).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)
                : ::GetStdHandle(STD_INPUT_HANDLE);
        // GetStdHandle gives null when the process has no standard input, and INVALID_HANDLE_VALUE
        // on failure.
        if (file == INVALID_HANDLE_VALUE || file == nullptr)
            ThrowLastError(FileOp::Open, path);
        file_ = reinterpret_cast<intptr_t>(file);
        // Standard input redirected from a disk file counts as regular too. For a pipe or console
        // the query is skipped and information stays zero.
        regular_ = ::GetFileType(file) == FILE_TYPE_DISK &&
                   ::GetFileInformationByHandle(file, &information);
    });
    // Widened before the shift, which a 32-bit value could not take: high 1 and low 5 give
    // 4294967301.
    size_ = static_cast<int64_t>((uint64_t{information.nFileSizeHigh} << 32) |
                                 information.nFileSizeLow);
    // Counted in FILETIME's 100-nanosecond ticks, which is enough for the equality test in
    // CheckUnchanged.
    modified_ = static_cast<int64_t>((uint64_t{information.ftLastWriteTime.dwHighDateTime} << 32) |
                                     information.ftLastWriteTime.dwLowDateTime);
}

SourceFile::~SourceFile()
{
    if (owned_ && file_ != -1)
        ::CloseHandle(reinterpret_cast<HANDLE>(file_));
}

size_t SourceFile::Read(std::span<uint8_t> bytes)
{
    return Naming(name_, [&] { return ReadUpTo(file_, bytes, name_); });
}

void SourceFile::CheckUnchanged() const
{
    BY_HANDLE_FILE_INFORMATION information{};
    // Streams, and files whose information can no longer be read, pass without a comparison.
    if (!regular_ || !::GetFileInformationByHandle(reinterpret_cast<HANDLE>(file_), &information))
        return;
    const auto size = static_cast<int64_t>((uint64_t{information.nFileSizeHigh} << 32) |
                                           information.nFileSizeLow);
    const auto modified =
        static_cast<int64_t>((uint64_t{information.ftLastWriteTime.dwHighDateTime} << 32) |
                             information.ftLastWriteTime.dwLowDateTime);
    if (size != size_ || modified != modified_)
        throw FileFailure(name_ + ": le fichier a changé pendant sa lecture");
}

} // namespace ravelpin::cli
