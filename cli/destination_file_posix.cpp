/*
 * Writes a destination either in place, for a stream, or through a temporary file beside it that
 * is renamed over it at the end. The calls go in the order Write, Finish, Commit, because the data
 * must be synced and closed before the rename makes it visible. A non-null cleanup_ marks a
 * temporary not yet renamed, which the destructor then removes.
 */
#include "destination_file.h"

#include "file_failure.h"

#include "remap/descriptor_io_posix.h"
#include "remap/error_codes.h"

#include <cerrno>
#include <fcntl.h>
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
    // The slash is kept, so "a/b" gives "a/", "/b" gives "/" and "b" gives an empty string, each
    // ready to be joined to a name.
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
        // A failed lstat also ends the walk, so a missing file at the end of a dangling link is
        // the target.
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return target;
        // Some links report a size of 0 and get 4095 bytes. The extra byte shows truncation: a
        // result that fills the buffer may have been cut.
        std::vector<char> link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 4095) + 1);
        const ssize_t size = ::readlink(target.c_str(), link.data(), link.size());
        if (size < 0 || static_cast<size_t>(size) >= link.size())
            ThrowLastError(FileOp::Open, target);
        const std::string next(link.data(), static_cast<size_t>(size));
        // A relative link starts from its own folder: "a/link" holding "../b" leads to "a/../b".
        target = next.starts_with('/') ? next : FolderOf(target) + next;
    }
    ThrowError(ELOOP, FileOp::Open, path);
}

// A replaced file passes on its permissions. A new one gets the usual default, 0644 under a umask
// of 022.
mode_t NewFileMode(const std::string& target)
{
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0)
        return info.st_mode & 07777;
    // The umask can only be read by setting it, so it is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void SyncFolder(const std::string& file)
{
    const std::string folder = FolderOf(file);
    const std::string path = folder.empty() ? "." : folder;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        ThrowLastError(FileOp::Open, path);
    // Some file systems cannot sync a folder; the rename is then as durable
    // as they make it.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    // Saved first, since close may change errno.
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

DestinationFile::DestinationFile(const std::string& path)
    : name_(path == "-" ? kStandardOutput : path)
{
    if (path == "-") {
        file_ = STDOUT_FILENO;
        return;
    }
    Naming(name_, [&] {
        // A temporary renamed over a device would replace the device itself.
        if (IsStream(path)) {
            file_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
            if (file_ < 0)
                ThrowLastError(FileOp::Open, path);
            return;
        }
        target_ = Target(path);
        // A short fixed name always fits where the destination's name fits.
        std::string temporary = FolderOf(target_) + ".ravelpin-XXXXXX";
        // Being in the target's folder keeps the rename within one file system. mkostemp writes
        // the chosen name into the string.
        file_ = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (file_ < 0)
            ThrowLastError(FileOp::Open, temporary);
        temporary_ = temporary;
        cleanup_ = std::make_unique<InterruptCleanup>(temporary_);
        // mkostemp creates a file for its owner alone, so the mode is set here. A constructor that
        // throws never runs its destructor, hence the close and unlink by hand.
        if (::fchmod(Fd(file_), NewFileMode(target_)) != 0) {
            const int err = errno;
            ::close(Fd(file_));
            file_ = -1;
            ::unlink(temporary_.c_str());
            ThrowError(err, FileOp::Write, path);
        }
    });
}

DestinationFile::~DestinationFile()
{
    if (file_ > STDOUT_FILENO)
        ::close(Fd(file_));
    if (cleanup_)
        ::unlink(temporary_.c_str());
}

void DestinationFile::Write(std::span<const uint8_t> bytes)
{
    Naming(name_, [&] { WriteAll(Fd(file_), bytes, name_); });
}

void DestinationFile::Finish()
{
    Naming(name_, [&] {
        if (temporary_.empty()) {
            // The descriptor becomes -1 before the result is known, so the destructor cannot close
            // it again after a failure.
            if (file_ != STDOUT_FILENO && ::close(Fd(std::exchange(file_, -1))) != 0)
                ThrowLastError(FileOp::Close, name_);
            return;
        }
        if (::fsync(Fd(file_)) != 0)
            ThrowLastError(FileOp::Write, name_);
        if (::close(Fd(std::exchange(file_, -1))) != 0)
            ThrowLastError(FileOp::Close, name_);
    });
}

void DestinationFile::Commit()
{
    // Streams have nothing to rename, and a second call after a successful one does nothing.
    if (!cleanup_)
        return;
    Naming(name_, [&] {
        cleanup_->Release([&] {
            if (::rename(temporary_.c_str(), target_.c_str()) != 0)
                ThrowLastError(FileOp::Open, target_);
        });
        // An exception leaving Release skips this reset, so the destructor still unlinks the
        // temporary. If SyncFolder fails, the destination has already been replaced.
        cleanup_.reset();
        SyncFolder(target_);
    });
}

} // namespace ravelpin::cli
