/*
 * Reads whole inputs and writes whole outputs through POSIX descriptors. A regular input file is
 * mapped when possible and otherwise read into a vector, and Bytes hides which was used. Output
 * goes straight to a stream, or into a temporary file that is renamed over the target once written
 * and closed. The helpers throw EInOutError, which Naming turns into a FileFailure carrying the
 * path the user gave.
 */
#include "file_io.h"

#include "cli_errors.h"
#include "remap/error_codes.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ravelpin::cli {

namespace {

// Runs a file operation, turning its EInOutError into a FileFailure that
// names the path.
template <class Operation> auto Naming(const std::string& path, Operation&& operation)
{
    try {
        return operation();
    } catch (const EInOutError& error) {
        throw FileFailure("« " + path + " » : " + error.Message());
    }
}

void WriteAll(int fd, std::span<const uint8_t> bytes, const std::string& path)
{
    while (!bytes.empty()) {
        // A write may take only part of the bytes, as pipes often do, so the span is advanced by
        // what was taken and the rest is tried again.
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            // A signal arrived before anything was written, so the same bytes are offered again.
            if (errno == EINTR)
                continue;
            ThrowLastError(FileOp::Write, path);
        }
        bytes = bytes.subspan(static_cast<size_t>(put));
    }
}

std::vector<uint8_t> ReadAll(int fd, const std::string& path)
{
    std::vector<uint8_t> content;
    struct stat info {};
    // The size only saves reallocations. Reading goes on until read returns 0, so a file that
    // grows or reports a size of 0 is still read to its end.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        content.reserve(static_cast<size_t>(info.st_size));
    std::vector<uint8_t> chunk(size_t{1} << 16);
    while (true) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ThrowLastError(FileOp::Read, path);
        }
        if (got == 0)
            return content;
        content.insert(content.end(), chunk.begin(), chunk.begin() + got);
    }
}

// The file a destination names, through any link, so that the link stays.
std::string Target(const std::string& path)
{
    char resolved[PATH_MAX];
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
        ::realpath(path.c_str(), resolved) != nullptr)
        return resolved;
    return path;
}

mode_t NewFileMode(const std::string& target)
{
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0)
        return info.st_mode & 07777;
    // Reading the umask means setting it, so the old value is restored right away.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

InputFile::InputFile(const std::string& path)
{
    if (path == "-") {
        read_ = Naming("entrée standard", [] { return ReadAll(STDIN_FILENO, "-"); });
        return;
    }
    Naming(path, [&] {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            ThrowLastError(FileOp::Open, path);
        struct stat info {};
        // Empty files are left to ReadAll because mmap refuses a length of 0.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
            mapped_ = static_cast<size_t>(info.st_size);
            mapping_ = ::mmap(nullptr, mapped_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
            // The mapping outlives its descriptor, which can be closed at once.
            if (mapping_ != MAP_FAILED) {
                ::close(fd);
                return;
            }
            // MAP_FAILED is not null, while Bytes and the destructor take any non-null pointer as
            // a mapping.
            mapping_ = nullptr;
        }
        // Pipes, devices, empty files and whatever cannot be mapped are read.
        try {
            read_ = ReadAll(fd, path);
        } catch (...) {
            ::close(fd);
            throw;
        }
        ::close(fd);
    });
}

InputFile::~InputFile()
{
    if (mapping_)
        ::munmap(mapping_, mapped_);
}

std::span<const uint8_t> InputFile::Bytes() const
{
    // The span points into the mapping or the vector, so it must not outlive this object.
    if (mapping_)
        return {static_cast<const uint8_t*>(mapping_), mapped_};
    return read_;
}

bool IsStream(const std::string& path)
{
    struct stat info {};
    return path == "-" ||
           (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode));
}

void WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes)
{
    if (path == "-") {
        Naming("sortie standard", [&] { WriteAll(STDOUT_FILENO, bytes, "-"); });
        return;
    }
    // A temporary file renamed over a device would replace the device itself.
    if (IsStream(path)) {
        Naming(path, [&] {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd < 0)
                ThrowLastError(FileOp::Open, path);
            try {
                WriteAll(fd, bytes, path);
            } catch (...) {
                ::close(fd);
                throw;
            }
            // Some file systems report a failed write only at close, so its result counts as part
            // of the write.
            if (::close(fd) != 0)
                ThrowLastError(FileOp::Close, path);
        });
        return;
    }
    const std::string target = Target(path);
    const auto slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // The same folder keeps the rename within one file system, where it replaces the target in one
    // step. "out/rom.bin" gives "out/.rom.bin.XXXXXX", whose last six characters mkstemp fills in.
    std::string temporary = folder + "." + name + ".XXXXXX";

    Naming(path, [&] {
        const int fd = ::mkstemp(temporary.data());
        if (fd < 0)
            ThrowLastError(FileOp::Open, temporary);
        bool open = true;
        try {
            // mkstemp gives access to the owner alone, so the mode of the old file, or the default
            // for a new one, is applied before any data is written.
            if (::fchmod(fd, NewFileMode(target)) != 0)
                ThrowLastError(FileOp::Write, temporary);
            WriteAll(fd, bytes, temporary);
            // Cleared before close is tried, so that a failing close is not followed by a second
            // one in the handler, which could hit a reused descriptor.
            open = false;
            if (::close(fd) != 0)
                ThrowLastError(FileOp::Close, temporary);
        } catch (...) {
            if (open)
                ::close(fd);
            ::unlink(temporary.c_str());
            throw;
        }
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            // unlink may change errno, and ThrowLastError must report why the rename failed.
            const int err = errno;
            ::unlink(temporary.c_str());
            errno = err;
            ThrowLastError(FileOp::Open, target);
        }
    });
}

} // namespace ravelpin::cli
