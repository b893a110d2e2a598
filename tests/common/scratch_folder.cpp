#include "scratch_folder.h"

#include "remap/exception.h"

#include <fstream>
#include <grp.h>
#include <iterator>
#include <random>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace ravelpin::testing {

ScratchFolder::ScratchFolder() : previous_(std::filesystem::current_path())
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ravelpin-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    std::filesystem::permissions(root_, std::filesystem::perms::all);
    std::filesystem::current_path(root_);
}

ScratchFolder::~ScratchFolder()
{
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    // Folders a test made read-only must be writable again to be removed.
    for (auto& entry : std::filesystem::recursive_directory_iterator(root_, ignored))
        if (entry.is_directory(ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root_, ignored);
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes PatternBytes(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (auto& byte : bytes)
        byte = static_cast<uint8_t>(random());
    if (size > 1) {
        bytes[0] = 0x1A;
        bytes[size / 2] = 0x00;
    }
    return bytes;
}

int32_t IoCodeInUnprivilegedChild(const std::function<void()>& body)
{
    int channel[2];
    if (::pipe(channel) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(channel[0]);
        int32_t code = -1;
        if (::geteuid() != 0 ||
            (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0)) {
            try {
                body();
                code = 0;
            } catch (const EInOutError& error) {
                code = error.Code();
            } catch (...) {
                code = -1;
            }
        }
        const bool sent = ::write(channel[1], &code, sizeof code) == sizeof code;
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    int32_t code = -1;
    const bool received = ::read(channel[0], &code, sizeof code) == sizeof code;
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("unprivileged child failed");
    return code;
}

} // namespace ravelpin::testing
