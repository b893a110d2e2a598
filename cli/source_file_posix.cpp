/*
 * Opens and reads an input on POSIX systems, either a path or standard input for "-". The
 * constructor records size and modification time, and CheckUnchanged, called after reading,
 * compares them with the file's current ones.
 */
#include "source_file.h"

#include "file_failure.h"

#include "remap/descriptor_io_posix.h"
#include "remap/error_codes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ravelpin::cli {

namespace {

constexpr const char* kStandardInput = "entrée standard";

int Fd(intptr_t file)
{
    return static_cast<int>(file);
}

// One integer per time, so that a plain comparison sees changes below a second: 1.5 s gives
// 1500000000.
int64_t Nanoseconds(const struct timespec& time)
{
    return int64_t{time.tv_sec} * 1000000000 + time.tv_nsec;
}

} // namespace

SourceFile::SourceFile(const std::string& path) : name_(path == "-" ? kStandardInput : path)
{
    owned_ = path != "-";
    file_ = owned_ ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC) : STDIN_FILENO;
    // Saved at once, before another call can change errno.
    const int err = errno;
    struct stat info {};
    try {
        Naming(name_, [&] {
            if (Fd(file_) < 0)
                ThrowError(err, FileOp::Open, path);
            if (::fstat(Fd(file_), &info) != 0)
                ThrowLastError(FileOp::Open, path);
            // open accepts a directory for reading, so it has to be refused here.
            if (S_ISDIR(info.st_mode))
                ThrowError(EISDIR, FileOp::Open, path);
        });
    } catch (...) {
        // The destructor doesn't run when a constructor throws, so the descriptor is closed here;
        // standard input is left open.
        if (owned_ && Fd(file_) >= 0)
            ::close(Fd(file_));
        throw;
    }
    regular_ = S_ISREG(info.st_mode);
    size_ = info.st_size;
    modified_ = Nanoseconds(info.st_mtim);
}

SourceFile::~SourceFile()
{
    if (owned_ && Fd(file_) >= 0)
        ::close(Fd(file_));
}

size_t SourceFile::Read(std::span<uint8_t> bytes)
{
    return Naming(name_, [&] { return ReadUpTo(Fd(file_), bytes, name_); });
}

void SourceFile::CheckUnchanged() const
{
    struct stat info {};
    // Only regular files are compared, and if fstat fails no change is reported.
    if (regular_ && ::fstat(Fd(file_), &info) == 0 &&
        (info.st_size != size_ || Nanoseconds(info.st_mtim) != modified_))
        throw FileFailure("« " + name_ + " » : le fichier a changé pendant sa lecture");
}

} // namespace ravelpin::cli
