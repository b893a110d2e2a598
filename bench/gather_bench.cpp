// The gather that permutes the address lines of a 16 MiB image in memory,
// beside a memcpy of the same size: every line scrambled, a third of them
// and the data lines' inverters as the CLI would convert. The gather runs
// on one core and on two (by the process's affinity, which the byte-by-byte
// gather honours; the vector gather keeps to one thread), with the vector
// gather where the processor has it and the byte-by-byte gather any
// processor runs.
#include "remap/image/image_buffer.h"
#include "remap/image/image_permutation.h"
#include "remap/image/run_gather.h"
#include "remap/image/vector_gather.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <random>
#include <sched.h>
#include <vector>

namespace {

constexpr size_t kLines = 24;
constexpr size_t kSize = size_t{1} << kLines;

struct Wiring {
    std::vector<int> rows;
    ravelpin::ByteMap map{};
    uint32_t flip = 0;
};

Wiring ScrambledWiring()
{
    Wiring wiring;
    wiring.rows.resize(kLines);
    std::iota(wiring.rows.begin(), wiring.rows.end(), 0);
    std::mt19937 random(24);
    std::shuffle(wiring.rows.begin(), wiring.rows.end(), random);
    std::array<int, 8> data{0, 1, 2, 3, 4, 5, 6, 7};
    std::shuffle(data.begin(), data.end(), random);
    for (size_t b = 0; b < wiring.map.size(); ++b) {
        uint32_t byte = 0x05; // two data lines inverted
        for (size_t k = 0; k < data.size(); ++k)
            byte ^= static_cast<uint32_t>((b >> k) & 1u) << data[k];
        wiring.map[b] = static_cast<uint8_t>(byte);
    }
    for (size_t k = 0; k < kLines; k += 3)
        wiring.flip |= uint32_t{1} << k;
    return wiring;
}

// Runs the calling thread, and the threads it starts, on the first `cores`
// processors it may use; restores the old set when it goes.
class Cores {
public:
    explicit Cores(benchmark::State& state)
    {
        ::sched_getaffinity(0, sizeof old_, &old_);
        const auto wanted = static_cast<int>(state.range(0));
        if (CPU_COUNT(&old_) < wanted) {
            state.SkipWithError("fewer processors than asked for");
            return;
        }
        cpu_set_t some;
        CPU_ZERO(&some);
        for (size_t cpu = 0, taken = 0; taken < static_cast<size_t>(wanted); ++cpu)
            if (CPU_ISSET(cpu, &old_)) {
                CPU_SET(cpu, &some);
                ++taken;
            }
        ::sched_setaffinity(0, sizeof some, &some);
    }
    ~Cores() { ::sched_setaffinity(0, sizeof old_, &old_); }
    Cores(const Cores&) = delete;
    Cores& operator=(const Cores&) = delete;

private:
    cpu_set_t old_{};
};

// In the buffers the program holds images in, touched before the runs.
ravelpin::ImageBuffer Image()
{
    ravelpin::ImageBuffer image(kSize);
    std::mt19937 random(1);
    for (auto& byte : image.Bytes())
        byte = static_cast<uint8_t>(random());
    return image;
}

ravelpin::ImageBuffer Output()
{
    ravelpin::ImageBuffer output(kSize);
    std::fill(output.Bytes().begin(), output.Bytes().end(), 1);
    return output;
}

void BM_Memcpy(benchmark::State& state)
{
    const auto image = Image();
    auto copy = Output();
    for (auto _ : state) {
        std::memcpy(copy.Bytes().data(), image.Bytes().data(), kSize);
        benchmark::DoNotOptimize(copy.Bytes().data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kSize));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

void BM_GatherImage(benchmark::State& state)
{
    const auto image = Image();
    const Wiring wiring = ScrambledWiring();
    auto burnt = Output();
    const Cores cores(state);
    for (auto _ : state) {
        ravelpin::GatherImage(image.Bytes(), wiring.rows, wiring.map, burnt.Bytes(), wiring.flip);
        benchmark::DoNotOptimize(burnt.Bytes().data());
    }
    state.SetLabel(ravelpin::VectorGatherRuns(wiring.rows, wiring.map) ? "vector" : "byte by byte");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kSize));
}
BENCHMARK(BM_GatherImage)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ByteByByteGather(benchmark::State& state)
{
    const auto image = Image();
    const Wiring wiring = ScrambledWiring();
    auto burnt = Output();
    for (auto _ : state) {
        ravelpin::RunGather(image.Bytes(), wiring.rows, wiring.map, burnt.Bytes(), wiring.flip,
                            static_cast<unsigned>(state.range(0)));
        benchmark::DoNotOptimize(burnt.Bytes().data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kSize));
}
BENCHMARK(BM_ByteByByteGather)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
