// A whole 16 MiB run of ravelpin-cli with 24 scrambled lines, beside
// srec_cat doing a comparable whole-image job (binary in, bit-reverse filter,
// binary out) and cp of the same file, each as a process of its own.
#include "bench_folder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr size_t kSize = size_t{16} << 20;

// Runs a program found on the PATH or by its path, and waits for it.
void Run(std::vector<std::string> words)
{
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + words[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(words[0] + " failed");
}

std::string ScrambledAddressList()
{
    std::vector<int> lines(24);
    std::iota(lines.begin(), lines.end(), 0);
    std::shuffle(lines.begin(), lines.end(), std::mt19937(24));
    std::string list;
    for (int line : lines)
        list += (list.empty() ? "A" : ",A") + std::to_string(line);
    return list;
}

void Measure(benchmark::State& state, const std::vector<std::string>& command)
{
    ravelpin::bench::BenchFolder folder(kSize);
    Run(command); // the first run warms the page cache
    for (auto _ : state)
        Run(command);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kSize));
}

void BM_RavelpinCli(benchmark::State& state)
{
    Measure(state, {RAVELPIN_CLI, "-c", "16Mo", "-a", ScrambledAddressList(), "-d",
                    "D3,D6,D0,D7,D1,D5,D2,D4", "image.bin", "burn.bin"});
}
BENCHMARK(BM_RavelpinCli)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SrecCatBitReverse(benchmark::State& state)
{
    Measure(state,
            {"srec_cat", "image.bin", "-binary", "-bit-reverse", "-o", "reversed.bin", "-binary"});
}
BENCHMARK(BM_SrecCatBitReverse)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Cp(benchmark::State& state)
{
    Measure(state, {"cp", "image.bin", "copy.bin"});
}
BENCHMARK(BM_Cp)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
