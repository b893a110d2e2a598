#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace ravelpin::bench {

// size bytes of a fixed pseudo-random sequence.
inline std::vector<uint8_t> RandomImage(size_t size)
{
    std::vector<uint8_t> image(size);
    std::mt19937 random(1);
    for (auto& byte : image)
        byte = static_cast<uint8_t>(random());
    return image;
}

// A folder of its own holding "image.bin", current while the object lives.
class BenchFolder {
public:
    explicit BenchFolder(size_t imageSize) : previous_(std::filesystem::current_path())
    {
        root_ = std::filesystem::temp_directory_path() /
                ("ravelpin-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_);
        std::filesystem::current_path(root_);
        const auto image = RandomImage(imageSize);
        std::ofstream("image.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()),
                   static_cast<std::streamsize>(image.size()));
    }
    ~BenchFolder()
    {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(root_);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

private:
    std::filesystem::path root_;
    std::filesystem::path previous_;
};

} // namespace ravelpin::bench
