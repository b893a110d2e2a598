#include "scratch_folder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace ravelpin::testing {

ScratchFolder::ScratchFolder() : previous_(std::filesystem::current_path())
{
    // A name no other run can have taken: created, not found.
    std::random_device entropy;
    for (int attempt = 0; root_.empty(); ++attempt) {
        const auto candidate = std::filesystem::temp_directory_path() /
                               ("ravelpin-" + std::to_string(entropy()) + std::to_string(attempt));
        if (std::filesystem::create_directory(candidate))
            root_ = candidate;
        else if (attempt > 100)
            throw std::runtime_error("no scratch folder");
    }
    std::filesystem::permissions(root_, std::filesystem::perms::all);
    std::filesystem::current_path(root_);
}

ScratchFolder::~ScratchFolder()
{
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    // Folders a test made read-only must be writable again to be removed.
    // A destructor must not throw: the iterator advances with an error code.
    for (std::filesystem::recursive_directory_iterator entry(root_, ignored), end;
         !ignored && entry != end; entry.increment(ignored))
        if (entry->is_directory(ignored))
            std::filesystem::permissions(entry->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root_, ignored);
}

namespace {

// Names are UTF-8 on every system, as the program takes them.
std::filesystem::path Utf8Path(const std::string& path)
{
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

} // namespace

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(Utf8Path(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(Utf8Path(path), std::ios::binary);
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

} // namespace ravelpin::testing
