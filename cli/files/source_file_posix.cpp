#include "source_file.h"

#include "cli/failure_places.h"

#include "remap/exception.h"
#include "remap/files/error_codes.h"
#include "remap/files/file_io.h"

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

int64_t Nanoseconds(const struct timespec& time)
{
    return int64_t{time.tv_sec} * 1000000000 + time.tv_nsec;
}

} // namespace

SourceFile::SourceFile(const std::string& path, NamedPipes pipes, const std::string& name)
    : name_(!name.empty() ? name
            : path == "-" ? kStandardInput
                          : path)
{
    owned_ = path != "-";
    // Opening a pipe nobody writes would wait for ever: only a pipe the user
    // allowed is opened waiting for its writer, and it is opened once, for a
    // writer that met a first, passing reader would see its pipe broken.
    struct stat named {};
    const bool waited = owned_ && pipes == NamedPipes::Allowed &&
                        ::stat(path.c_str(), &named) == 0 && S_ISFIFO(named.st_mode);
    file_ = !owned_  ? STDIN_FILENO
            : waited ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC)
                     : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    const int err = errno;
    struct stat info {};
    try {
        Naming(name_, [&] {
            if (Fd(file_) < 0)
                ThrowError(err, FileOp::Open, path);
            if (::fstat(Fd(file_), &info) != 0)
                ThrowLastError(FileOp::Open, path);
            if (S_ISDIR(info.st_mode))
                ThrowIsFolder(FileOp::Open, path);
            if (!owned_)
                return;
            // A pipe that appeared after the look at the path is refused too:
            // read without waiting, it would seem empty.
            if (S_ISSOCK(info.st_mode) || (S_ISFIFO(info.st_mode) && !waited))
                throw NotAFileError(path);
            if (!waited &&
                ::fcntl(Fd(file_), F_SETFL, ::fcntl(Fd(file_), F_GETFL) & ~O_NONBLOCK) != 0)
                ThrowLastError(FileOp::Open, path);
        });
    } catch (...) {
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
    return Naming(name_, [&] { return ReadUpTo(file_, bytes, name_); });
}

void SourceFile::CheckUnchanged() const
{
    struct stat info {};
    if (regular_ && ::fstat(Fd(file_), &info) == 0 &&
        (info.st_size != size_ || Nanoseconds(info.st_mtim) != modified_))
        throw FileFailure(name_ + ": le fichier a changé pendant sa lecture");
}

} // namespace ravelpin::cli
