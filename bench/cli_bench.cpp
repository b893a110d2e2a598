// Whole runs of ravelpin-cli, each a process of its own, beside references
// run the same way on the same files:
// - binary to binary, 64 KiB to 16 MiB, with every address line scrambled,
//   beside cp and beside dd conv=fsync (a copy as durable as ours, which
//   syncs the file before it replaces the destination), dd run in turn
//   with ours, its time as the counter dd_ms;
// - binary to standard output at 1 and 16 MiB, beside cat and beside a copy
//   through one buffer holding the whole image (bench/whole_image_copy), in
//   turn with ours as the counters cat_ms and whole_image_copy_ms;
// - Intel HEX written from and read into 16 MiB, beside srec_cat doing the
//   same, with each process's peak memory as the counter peak_MiB;
// - srec_cat's bit-reverse filter over 16 MiB, a whole-image job of its own;
// - --infer on 16 MiB against the chip burnt through 24 scrambled lines, a
//   third of them and two data lines inverted, for a random image and for
//   32 KiB of code at 0 of an erased chip, beside reading both files;
// - --from-netlist on a generated 50 MB design in each format the CLI
//   reads, beside counting the file's lines, with the peak memory over the
//   file's size as the counter peak_per_file.
#include "bench_folder.h"
#include "generated_design.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <numeric>
#include <random>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr size_t k16MiB = size_t{16} << 20;

// Runs a program found on the PATH or by its path, its standard output
// into the file `output` when one is named, waits for it, and returns its
// peak memory in KiB. Any exit status but `status` is a failure.
long Run(std::vector<std::string> words, int status = 0, const std::string& output = {})
{
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (!output.empty())
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                           O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int started = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        throw std::runtime_error("cannot start " + words[0]);
    int result = 0;
    rusage usage{};
    ::wait4(child, &result, 0, &usage);
    if (!WIFEXITED(result) || WEXITSTATUS(result) != status)
        throw std::runtime_error(words[0] + " failed");
    return usage.ru_maxrss;
}

int Lines(size_t size)
{
    int lines = 0;
    while ((size_t{1} << lines) < size)
        ++lines;
    return lines;
}

// Every line scrambled; with inverters, every third one passes one.
std::string ScrambledAddressList(int count, bool inverters = false)
{
    std::vector<int> lines(static_cast<size_t>(count));
    std::iota(lines.begin(), lines.end(), 0);
    std::shuffle(lines.begin(), lines.end(), std::mt19937(24));
    std::string list;
    for (size_t k = 0; k < lines.size(); ++k)
        list += std::string(k ? "," : "") + (inverters && k % 3 == 0 ? "/A" : "A") +
                std::to_string(lines[k]);
    return list;
}

std::vector<std::string> Ravelpin(size_t size, const std::string& source,
                                  const std::string& destination)
{
    return {RAVELPIN_CLI,
            "-c",
            std::to_string(size),
            "-a",
            ScrambledAddressList(Lines(size)),
            "-d",
            "D3,D6,D0,D7,D1,D5,D2,D4",
            source,
            destination};
}

// Times command on an image of size bytes, its standard output into the
// file `output` when one is named; prepare runs once before. The command is
// to exit with `status`.
void Measure(benchmark::State& state, size_t size, const std::vector<std::string>& command,
             const std::vector<std::string>& prepare = {}, int status = 0,
             const std::string& output = {})
{
    ravelpin::bench::BenchFolder folder(size);
    if (!prepare.empty())
        Run(prepare);
    long peak = Run(command, status, output); // the first run warms the page cache
    for (auto _ : state)
        peak = std::max(peak, Run(command, status, output));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
}

// A reference run in turn with the command measured, and the counter its
// time goes to.
struct Reference {
    std::string counter;
    std::vector<std::string> command;
    std::string output;
};

// Times command, its standard output into `output`, and each reference in
// turn in every iteration: what the machine does over a run (other work,
// the disk writing back what earlier runs left) weighs on all of them alike,
// where references measured in runs of their own could meet another state.
// The benchmark's time is command's, each reference's the mean of its
// counter in milliseconds.
void MeasureBeside(benchmark::State& state, size_t size, const std::vector<std::string>& command,
                   const std::string& output, const std::vector<Reference>& references)
{
    using Clock = std::chrono::steady_clock;
    std::vector<Reference> runs{{{}, command, output}};
    runs.insert(runs.end(), references.begin(), references.end());
    ravelpin::bench::BenchFolder folder(size);
    long peak = Run(command, 0, output); // the first runs warm the page cache
    for (const Reference& reference : references)
        Run(reference.command, 0, reference.output);
    // Each iteration starts with the next run, so that none always follows
    // the same one.
    std::vector<double> seconds(runs.size());
    size_t first = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < runs.size(); ++k) {
            const size_t turn = (first + k) % runs.size();
            const auto start = Clock::now();
            const long used = Run(runs[turn].command, 0, runs[turn].output);
            const double took = std::chrono::duration<double>(Clock::now() - start).count();
            seconds[turn] += took;
            if (turn == 0) {
                peak = std::max(peak, used);
                state.SetIterationTime(took);
            }
        }
        first = (first + 1) % runs.size();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
    for (size_t r = 1; r < runs.size(); ++r)
        state.counters[runs[r].counter] =
            benchmark::Counter(seconds[r] * 1000, benchmark::Counter::kAvgIterations);
}

size_t Size(const benchmark::State& state)
{
    return static_cast<size_t>(state.range(0));
}

void Sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->RangeMultiplier(4)->Range(64 << 10, 16 << 20)->Unit(benchmark::kMillisecond);
}

void TwoSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond)->UseManualTime();
}

void BM_RavelpinCli(benchmark::State& state)
{
    MeasureBeside(state, Size(state), Ravelpin(Size(state), "image.bin", "burn.bin"), {},
                  {{"dd_ms",
                    {"dd", "if=image.bin", "of=copy.bin", "bs=1M", "conv=fsync", "status=none"},
                    {}}});
}
BENCHMARK(BM_RavelpinCli)->Apply(Sizes)->UseManualTime();

// cp leaves its copy unsynced, to be written back while whatever comes next
// runs: it has runs of its own.
void BM_Cp(benchmark::State& state)
{
    Measure(state, Size(state), {"cp", "image.bin", "copy.bin"});
}
BENCHMARK(BM_Cp)->Apply(Sizes)->UseRealTime();

// To standard output, which is not synced, beside cat doing the same, and
// beside the same copy through one buffer holding the whole image, as a
// conversion must hold it: the floor of any conversion to standard output.
void BM_RavelpinCliToStdout(benchmark::State& state)
{
    MeasureBeside(state, Size(state), Ravelpin(Size(state), "image.bin", "-"), "burn.bin",
                  {{"cat_ms", {"cat", "image.bin"}, "copy.bin"},
                   {"whole_image_copy_ms", {WHOLE_IMAGE_COPY, "image.bin"}, "copy.bin"}});
}
BENCHMARK(BM_RavelpinCliToStdout)->Apply(TwoSizes);

void BM_RavelpinCliToHex(benchmark::State& state)
{
    Measure(state, k16MiB, Ravelpin(k16MiB, "image.bin", "burn.hex"));
}
BENCHMARK(BM_RavelpinCliToHex)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SrecCatToHex(benchmark::State& state)
{
    Measure(state, k16MiB, {"srec_cat", "image.bin", "-binary", "-o", "copy.hex", "-intel"});
}
BENCHMARK(BM_SrecCatToHex)->Unit(benchmark::kMillisecond)->UseRealTime();

const std::vector<std::string> kMakeHex{"srec_cat", "image.bin", "-binary",
                                        "-o",       "image.hex", "-intel"};

void BM_RavelpinCliFromHex(benchmark::State& state)
{
    Measure(state, k16MiB, Ravelpin(k16MiB, "image.hex", "burn.bin"), kMakeHex);
}
BENCHMARK(BM_RavelpinCliFromHex)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SrecCatFromHex(benchmark::State& state)
{
    Measure(state, k16MiB, {"srec_cat", "image.hex", "-intel", "-o", "copy.bin", "-binary"},
            kMakeHex);
}
BENCHMARK(BM_SrecCatFromHex)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SrecCatBitReverse(benchmark::State& state)
{
    Measure(state, k16MiB,
            {"srec_cat", "image.bin", "-binary", "-bit-reverse", "-o", "reversed.bin", "-binary"});
}
BENCHMARK(BM_SrecCatBitReverse)->Unit(benchmark::kMillisecond)->UseRealTime();

const std::vector<std::string> kBurnWithInverters{RAVELPIN_CLI,
                                                  "-c",
                                                  std::to_string(k16MiB),
                                                  "-a",
                                                  ScrambledAddressList(24, true),
                                                  "-d",
                                                  "D3,/D6,D0,D7,D1,/D5,D2,D4",
                                                  "image.bin",
                                                  "burn.bin"};

void BM_RavelpinCliInfer(benchmark::State& state)
{
    Measure(state, k16MiB,
            {RAVELPIN_CLI, "--infer", "image.bin", "burn.bin", "--write-wiring", "found.wiring"},
            kBurnWithInverters);
}
BENCHMARK(BM_RavelpinCliInfer)->Unit(benchmark::kMillisecond)->UseRealTime();

// 32 KiB of real machine code (this program's own, from 64 KiB into its
// file) at 0 of an erased 16 MiB chip: the lines above the code carry only
// the erased bytes, so the wiring found names them alike (status 3).
std::vector<std::string> FirmwareThenBurn()
{
    std::string burn;
    for (const std::string& word : kBurnWithInverters)
        burn += (burn.empty() ? "" : " ") + word;
    return {"sh", "-c",
            "{ dd if=" RAVELPIN_CLI " bs=4096 skip=16 count=8 2>/dev/null; "
            "head -c " + std::to_string(k16MiB - 32768) + " /dev/zero | tr '\\0' '\\377'; } "
            "> image.bin && " + burn};
}

void BM_RavelpinCliInferFirmware(benchmark::State& state)
{
    Measure(state, k16MiB,
            {RAVELPIN_CLI, "--infer", "image.bin", "burn.bin", "--write-wiring", "found.wiring"},
            FirmwareThenBurn(), 3);
}
BENCHMARK(BM_RavelpinCliInferFirmware)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadBothFiles(benchmark::State& state)
{
    Measure(state, k16MiB, {"sh", "-c", "cat image.bin burn.bin >/dev/null"}, kBurnWithInverters);
}
BENCHMARK(BM_ReadBothFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr size_t kDesignBytes = size_t{50} << 20;

// Times command on a design of each format (the benchmark's argument).
void MeasureDesign(benchmark::State& state, const std::vector<std::string>& command)
{
    using ravelpin::bench::DesignFormat;
    ravelpin::bench::BenchFolder folder(0);
    ravelpin::bench::GeneratedDesign(static_cast<DesignFormat>(state.range(0)), "design",
                                     kDesignBytes);
    const auto bytes = static_cast<double>(std::filesystem::file_size("design"));
    long peak = Run(command);
    for (auto _ : state)
        peak = std::max(peak, Run(command));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
    state.counters["peak_per_file"] = static_cast<double>(peak) * 1024 / bytes;
}

void DesignFormats(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("format")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
    benchmark->UseRealTime()->Iterations(3);
}

void BM_RavelpinCliFromNetlist(benchmark::State& state)
{
    MeasureDesign(state, {RAVELPIN_CLI, "--from-netlist", "design", "--memory", "U1", "--cpu", "U2",
                          "--write-wiring", "found.wiring"});
}
BENCHMARK(BM_RavelpinCliFromNetlist)->Apply(DesignFormats);

void BM_CountDesignLines(benchmark::State& state)
{
    MeasureDesign(state, {"wc", "-l", "design"});
}
BENCHMARK(BM_CountDesignLines)->Apply(DesignFormats);

} // namespace

BENCHMARK_MAIN();
