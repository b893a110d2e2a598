#include "destination_file.h"

#include "cli/failure_places.h"

#include "remap/files/error_codes.h"
#include "remap/files/file_io.h"

#include "remap/exception.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace ravelpin::cli {

namespace {

constexpr const char* kStandardOutput = "sortie standard";

int Fd(intptr_t file)
{
    return static_cast<int>(file);
}

// As many links as the system itself follows.
constexpr int kMaxLinks = 40;

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The file a path names through its links, existing or not, so that the
// links stay links. Throws the ELOOP of a loop.
std::string Target(const std::string& path)
{
    std::string target = path;
    for (int n = 0; n < kMaxLinks; ++n) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return target;
        std::vector<char> link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 4095) + 1);
        const ssize_t size = ::readlink(target.c_str(), link.data(), link.size());
        if (size < 0 || static_cast<size_t>(size) >= link.size())
            ThrowLastError(FileOp::Open, target);
        const std::string next(link.data(), static_cast<size_t>(size));
        target = next.starts_with('/') ? next : FolderOf(target) + next;
    }
    ThrowError(ELOOP, FileOp::Open, path);
}

mode_t NewFileMode(const std::string& target)
{
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0)
        return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::string FolderPath(const std::string& file)
{
    const std::string folder = FolderOf(file);
    return folder.empty() ? "." : folder;
}

// Unnamed files are named through /proc, which a container may lack.
bool ProcFdUsable()
{
    static const bool usable = ::access("/proc/self/fd", X_OK) == 0;
    return usable;
}

// Gives the unnamed file open at fdPath a free name beside target, and
// returns it.
std::string LinkBeside(const std::string& fdPath, const std::string& target)
{
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    for (int tries = 0; tries < 100; ++tries) {
        std::string name = FolderOf(target) + ".ravelpin-";
        for (int n = 0; n < 6; ++n)
            name += kLetters[random() % (sizeof kLetters - 1)];
        if (::linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return name;
        if (errno != EEXIST)
            ThrowLastError(FileOp::Open, name);
    }
    ThrowError(EEXIST, FileOp::Open, FolderOf(target) + ".ravelpin-XXXXXX");
}

// Opens a device for writing without waiting. A pipe waits for its reader,
// when that was asked for.
int OpenDevice(const std::string& path, NamedPipes pipes)
{
    struct stat named {};
    if (pipes == NamedPipes::Allowed && ::stat(path.c_str(), &named) == 0 &&
        S_ISFIFO(named.st_mode)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            ThrowLastError(FileOp::Open, path);
        return fd;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};
    if (fd < 0) {
        if (errno == ENXIO && ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode))
            throw NotAFileError(path);
        ThrowLastError(FileOp::Open, path);
    }
    if (::fstat(fd, &info) != 0 || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        const int err = errno;
        ::close(fd);
        if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))
            throw NotAFileError(path);
        ThrowError(err, FileOp::Open, path);
    }
    return fd;
}

void SyncFolder(const std::string& file)
{
    const std::string path = FolderPath(file);
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        ThrowLastError(FileOp::Open, path);
    // Some file systems cannot sync a folder; the rename is then as durable
    // as they make it.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    const int err = errno;
    ::close(fd);
    if (!synced)
        ThrowError(err, FileOp::Write, path);
}

} // namespace

bool IsStream(const std::string& path)
{
    struct stat info {};
    return path == "-" ||
           (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode));
}

DestinationFile::DestinationFile(const std::string& path, NamedPipes pipes)
    : name_(path == "-" ? kStandardOutput : path)
{
    if (path == "-") {
        file_ = STDOUT_FILENO;
        return;
    }
    Naming(name_, [&] {
        // A temporary renamed over a device would replace the device itself.
        if (IsStream(path)) {
            file_ = OpenDevice(path, pipes);
            return;
        }
        target_ = Target(path);
        struct stat info {};
        if (::stat(target_.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            ThrowIsFolder(FileOp::Open, path);
        const mode_t mode = NewFileMode(target_);
        // An unnamed file vanishes with the process, however it ends; it is
        // given a name only when complete.
        file_ = ProcFdUsable()
                    ? ::open(FolderPath(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode)
                    : -1;
        if (file_ >= 0) {
            temporary_ = "/proc/self/fd/" + std::to_string(file_);
            unnamed_ = true;
            cleanup_ = std::make_unique<InterruptCleanup>("");
        } else {
            // A short fixed name always fits where the destination's name fits.
            std::string temporary = FolderOf(target_) + ".ravelpin-XXXXXX";
            file_ = ::mkostemp(temporary.data(), O_CLOEXEC);
            if (file_ < 0)
                ThrowLastError(FileOp::Open, temporary);
            temporary_ = temporary;
            cleanup_ = std::make_unique<InterruptCleanup>(temporary_);
        }
        if (::fchmod(Fd(file_), mode) != 0) {
            const int err = errno;
            ::close(Fd(file_));
            file_ = -1;
            if (!unnamed_)
                ::unlink(temporary_.c_str());
            cleanup_.reset();
            ThrowError(err, FileOp::Write, path);
        }
        direct_ = DirectAlignmentOf(Fd(file_));
    });
}

DestinationFile::~DestinationFile()
{
    if (file_ > STDOUT_FILENO)
        ::close(Fd(file_));
    if (cleanup_ && !unnamed_)
        ::unlink(temporary_.c_str());
}

void DestinationFile::Write(std::span<const uint8_t> bytes)
{
    Naming(name_, [&] {
        // A temporary is synced before it is used: what can go straight to
        // the disk does (a stream has no alignment for it).
        bytes = bytes.subspan(WriteDirect(Fd(file_), direct_, bytes));
        WriteAll(file_, bytes, name_);
    });
}

void DestinationFile::Finish()
{
    Naming(name_, [&] {
        if (temporary_.empty()) {
            if (file_ != STDOUT_FILENO && ::close(Fd(std::exchange(file_, -1))) != 0)
                ThrowLastError(FileOp::Close, name_);
            return;
        }
        if (::fsync(Fd(file_)) != 0)
            ThrowLastError(FileOp::Write, name_);
        // An unnamed file lives as long as its descriptor: it is closed once
        // it has a name.
        if (!unnamed_ && ::close(Fd(std::exchange(file_, -1))) != 0)
            ThrowLastError(FileOp::Close, name_);
    });
}

void DestinationFile::Commit()
{
    if (!cleanup_)
        return;
    Naming(name_, [&] {
        cleanup_->Release([&] {
            if (unnamed_) {
                const std::string named = LinkBeside(temporary_, target_);
                if (::rename(named.c_str(), target_.c_str()) != 0) {
                    const int err = errno;
                    ::unlink(named.c_str());
                    ThrowError(err, FileOp::Open, target_);
                }
            } else if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
                ThrowLastError(FileOp::Open, target_);
            }
        });
        cleanup_.reset();
        if (unnamed_ && ::close(Fd(std::exchange(file_, -1))) != 0)
            ThrowLastError(FileOp::Close, name_);
        SyncFolder(target_);
    });
}

} // namespace ravelpin::cli
