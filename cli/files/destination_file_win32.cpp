/*
 * Writes output in place to standard output or a device, and otherwise to a temporary in the
 * destination's folder that finally replaces the destination. The order is Write, Finish, Commit:
 * Finish closes the temporary's handle, opened without delete sharing, so that Commit can move the
 * file. While cleanup_ is set the temporary is uncommitted, and the destructor deletes it.
 */
#include "destination_file.h"

#include "cli/failure_places.h"

#include "remap/files/error_codes.h"
#include "remap/files/file_io.h"
#include "remap/files/system_path.h"

#include <random>
#include <utility>
#include <windows.h>

namespace ravelpin::cli {

namespace {

constexpr const char* kStandardOutput = "sortie standard";

bool StandardOutput(intptr_t file)
{
    return reinterpret_cast<HANDLE>(file) == ::GetStdHandle(STD_OUTPUT_HANDLE);
}

std::string FolderOf(const std::string& path)
{
    // The colon counts too: C:out.bin gives C:, so the temporary lands in that drive's current
    // folder, beside the file.
    const auto slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

} // namespace

bool IsStream(const std::string& path)
{
    if (path == "-")
        return true;
    // Devices (NUL, CON, COM1) and pipes: named under \\.\, or, opened, not
    // a file on a disk.
    std::wstring wide;
    try {
        // A path that cannot be converted is no stream here; the constructor converts it again and
        // reports the failure under the file's name.
        wide = WidePath(path, FileOp::Open);
    } catch (const EInOutError&) {
        return false;
    }
    if (wide.starts_with(L"\\\\.\\"))
        return true;
    // Zero access only queries the object. A missing file fails to open, as does a folder without
    // FILE_FLAG_BACKUP_SEMANTICS: neither is a stream.
    const HANDLE file = ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool stream = ::GetFileType(file) != FILE_TYPE_DISK;
    ::CloseHandle(file);
    return stream;
}

DestinationFile::DestinationFile(const std::string& path, NamedPipes)
    : name_(path == "-" ? kStandardOutput : path)
{
    if (path == "-") {
        file_ = reinterpret_cast<intptr_t>(::GetStdHandle(STD_OUTPUT_HANDLE));
        return;
    }
    Naming(name_, [&] {
        // A temporary moved over a device would fail or replace it: devices
        // are written in place.
        if (IsStream(path)) {
            const HANDLE file = ::CreateFileW(WidePath(path, FileOp::Open).c_str(), GENERIC_WRITE,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                              OPEN_EXISTING, 0, nullptr);
            if (file == INVALID_HANDLE_VALUE)
                ThrowLastError(FileOp::Open, path);
            file_ = reinterpret_cast<intptr_t>(file);
            return;
        }
        const DWORD attributes = ::GetFileAttributesW(WidePath(path, FileOp::Open).c_str());
        // INVALID_FILE_ATTRIBUTES has all bits set, the folder bit included, so it must be ruled
        // out first.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            ThrowIsFolder(FileOp::Open, path);
        target_ = path;
        // A short name always fits where the destination's name fits.
        std::random_device entropy;
        for (int attempt = 0; file_ == -1; ++attempt) {
            std::string temporary = FolderOf(target_) + ".ravelpin-";
            // One draw covers six base-36 digits, as 36^6 is 2176782336, below 2^32. The lowest
            // digit comes first: 37 gives 110000.
            for (uint32_t n = entropy(), k = 0; k < 6; ++k, n /= 36)
                temporary += "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36];
            const HANDLE file = ::CreateFileW(WidePath(temporary, FileOp::Open).c_str(),
                                              GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                              nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file == INVALID_HANDLE_VALUE) {
                // CREATE_NEW never takes over an existing file, so a taken name leads to another
                // draw; other errors, or too many clashes, throw.
                if (::GetLastError() != ERROR_FILE_EXISTS || attempt > 100)
                    ThrowLastError(FileOp::Open, temporary);
                continue;
            }
            file_ = reinterpret_cast<intptr_t>(file);
            temporary_ = temporary;
        }
        cleanup_ = std::make_unique<InterruptCleanup>(temporary_);
    });
}

DestinationFile::~DestinationFile()
{
    // Closed first: the temporary's handle shares no deletion, so DeleteFileW would fail while it
    // is open.
    if (file_ != -1 && !StandardOutput(file_))
        ::CloseHandle(reinterpret_cast<HANDLE>(file_));
    if (cleanup_)
        ::DeleteFileW(WidePath(temporary_, FileOp::Open).c_str());
}

void DestinationFile::Write(std::span<const uint8_t> bytes)
{
    Naming(name_, [&] { WriteAll(file_, bytes, name_); });
}

void DestinationFile::Finish()
{
    Naming(name_, [&] {
        if (StandardOutput(file_))
            return;
        // file_ is given up before anything can fail, so the destructor cannot close the handle a
        // second time.
        const HANDLE file = reinterpret_cast<HANDLE>(std::exchange(file_, -1));
        if (!temporary_.empty() && !::FlushFileBuffers(file)) {
            const DWORD err = ::GetLastError();
            ::CloseHandle(file);
            ThrowError(static_cast<int>(err), FileOp::Write, name_);
        }
        if (!::CloseHandle(file))
            ThrowLastError(FileOp::Close, name_);
    });
}

void DestinationFile::Commit()
{
    if (!cleanup_)
        return;
    Naming(name_, [&] {
        // If the move throws, cleanup_ stays set and the destructor deletes the temporary; after
        // success it is reset, so a second Commit does nothing.
        cleanup_->Release([&] {
            if (!::MoveFileExW(WidePath(temporary_, FileOp::Open).c_str(),
                               WidePath(target_, FileOp::Open).c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
                ThrowLastError(FileOp::Open, target_);
        });
        cleanup_.reset();
    });
}

} // namespace ravelpin::cli
