// The passes over 64 KiB in memory, and the whole run on files beside two
// floors: (a) one read of the source, the intermediate file written in one
// call and read back in one, the destination written in one; (b) the same
// with the writes in 128-byte blocks, the least the writer's block rule
// allows.
#include "bench_folder.h"

#include "remap/conversion_run.h"
#include "remap/image/address_pass.h"
#include "remap/image/data_pass.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <numeric>
#include <random>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace {

using ravelpin::LineWiring;
constexpr size_t kSize = 65536;

LineWiring ScrambledWiring()
{
    std::mt19937 random(42);
    LineWiring wiring;
    wiring.CapacityChoice = 4;
    std::shuffle(wiring.AddressLine.begin(), wiring.AddressLine.end(), random);
    std::shuffle(wiring.DataPin.begin(), wiring.DataPin.end(), random);
    return wiring;
}

std::vector<uint8_t> Image()
{
    return ravelpin::bench::RandomImage(kSize);
}

class SilentReports : public ravelpin::RunReports {
public:
    void CheckFailure(const std::string& text) override { throw std::runtime_error(text); }
    void Completion(const std::string&) override {}
};

void BM_AddressPass(benchmark::State& state)
{
    const auto image = Image();
    const auto wiring = ScrambledWiring();
    std::vector<uint8_t> out(kSize);
    for (auto _ : state) {
        size_t n = 0;
        ravelpin::AddressPass(image, wiring.AddressLine, static_cast<int32_t>(kSize),
                              [&](uint8_t byte) { out[n++] = byte; });
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kSize));
}
BENCHMARK(BM_AddressPass);

void BM_DataPass(benchmark::State& state)
{
    const auto image = Image();
    const auto table = ravelpin::DataPassTable(ravelpin::DataWeights(ScrambledWiring().DataPin));
    std::vector<uint8_t> out(kSize);
    for (auto _ : state) {
        std::transform(image.begin(), image.end(), out.begin(),
                       [&](uint8_t b) { return table[b]; });
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kSize));
}
BENCHMARK(BM_DataPass);

void BM_WholeRun(benchmark::State& state)
{
    ravelpin::bench::BenchFolder folder(kSize);
    const auto wiring = ScrambledWiring();
    SilentReports reports;
    for (auto _ : state)
        ravelpin::ConversionRun("image.bin", "burn.bin", wiring, reports);
}
BENCHMARK(BM_WholeRun)->Unit(benchmark::kMicrosecond);

void WriteFile(const char* path, const std::vector<uint8_t>& bytes, size_t block)
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (size_t done = 0; done < bytes.size(); done += block)
        benchmark::DoNotOptimize(::write(fd, bytes.data() + done, block));
    ::close(fd);
}

void ReadFile(const char* path, std::vector<uint8_t>& bytes)
{
    const int fd = ::open(path, O_RDONLY);
    benchmark::DoNotOptimize(::read(fd, bytes.data(), bytes.size()));
    ::close(fd);
}

// The file work the run cannot avoid: read the source, write the
// intermediate file, read it back, write the destination.
void Floor(benchmark::State& state, size_t block)
{
    ravelpin::bench::BenchFolder folder(kSize);
    std::vector<uint8_t> image(kSize);
    for (auto _ : state) {
        ReadFile("image.bin", image);
        WriteFile("tmp.001", image, block);
        ReadFile("tmp.001", image);
        WriteFile("burn.bin", image, block);
    }
}

void BM_FloorOneCallWrites(benchmark::State& state)
{
    Floor(state, kSize);
}
BENCHMARK(BM_FloorOneCallWrites)->Unit(benchmark::kMicrosecond);

void BM_Floor128ByteWrites(benchmark::State& state)
{
    Floor(state, 128);
}
BENCHMARK(BM_Floor128ByteWrites)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
