#pragma once

#include <algorithm>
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
        // Written a piece at a time, so that this process stays small: the
        // children it starts inherit its peak memory until they run.
        std::ofstream file("image.bin", std::ios::binary);
        std::mt19937 random(1);
        std::vector<char> piece(std::min<size_t>(imageSize, 65536));
        for (size_t done = 0; done < imageSize; done += piece.size()) {
            for (auto& byte : piece)
                byte = static_cast<char>(random());
            file.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        }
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
