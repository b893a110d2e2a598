#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ravelpin::testing {

using Bytes = std::vector<uint8_t>;

// A fresh folder, open to every user, made the current directory for the
// life of the object; removed with all it holds afterwards.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string Path(const std::string& name) const { return (root_ / name).string(); }

private:
    std::filesystem::path root_;
    std::filesystem::path previous_;
};

void WriteBytes(const std::string& path, const Bytes& bytes);
Bytes ReadBytes(const std::string& path);

// size bytes of a fixed pseudo-random sequence (0x00 and 0x1A among them).
Bytes PatternBytes(size_t size, uint32_t seed = 1);

} // namespace ravelpin::testing
