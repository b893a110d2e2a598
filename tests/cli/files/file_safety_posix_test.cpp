// What a build script relies on, as only POSIX can show it: a file size
// limit, pipes that never end, symbolic links, strace watching the calls,
// and signals.
#include "cli_test_support.h"

#include "cli/files/destination_file.h"
#include "cli/files/interrupt_cleanup.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace ravelpin::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

TEST_F(CliTest, AWriteFailingPartWayLeavesTheOldDestinationAndNoTemporary)
{
    // 8 KiB is written through the page cache, 1 MiB straight to the disk
    // where the file system takes direct writes.
    for (const size_t size : {size_t{8192}, size_t{1} << 20}) {
        WriteBytes("source.bin", PatternBytes(size));
        WriteBytes("burn.bin", {1, 2, 3});
        CliRun limited{With(SwappedOn(size), {"source.bin", "burn.bin"})};
        limited.fileSizeLimit = static_cast<long>(size / 2);
        const auto run = RunCli(limited);
        EXPECT_EQ(run.status, 2) << size;
        EXPECT_EQ(run.err, "ravelpin-cli: burn.bin: fichier trop gros\n");
        EXPECT_EQ(ReadBytes("burn.bin"), (Bytes{1, 2, 3}));
        EXPECT_EQ(FolderNames(), (std::vector<std::string>{"burn.bin", "source.bin"}));
    }
}

TEST_F(CliTest, WritesThroughDanglingLinks)
{
    WriteBytes("source.bin", PatternBytes(8192));
    ASSERT_EQ(RunCli(With(kSwapped, {"source.bin", "burn.bin"})).status, 0);
    fs::create_directory("out");
    fs::create_symlink("out/target.bin", "dangling.bin");
    const auto linked = RunCli(With(kSwapped, {"source.bin", "dangling.bin"}));
    EXPECT_EQ(linked.status, 0) << linked.err;
    EXPECT_TRUE(fs::is_symlink("dangling.bin"));
    EXPECT_EQ(ReadBytes("out/target.bin"), ReadBytes("burn.bin"));
}

TEST_F(CliTest, LoadsNoLibraryFromTheFolderItRunsIn)
{
    // Whatever the loader took from here would end the run before main.
    for (const char* name : {"libstdc++.so.6", "libc.so.6", "libm.so.6", "libgcc_s.so.1"})
        WriteBytes(name, {'n', 'o', 't', ' ', 'E', 'L', 'F'});
    WriteBytes("source.bin", PatternBytes(8192));
    const auto run = RunCli(With(kSwapped, {"source.bin", "burn.bin"}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes("burn.bin").size(), 8192u);
}

// Feeds a pipe with `unit` repeated, up to a bound, and counts what the
// reader took before it closed its end.
class EndlessWriter {
public:
    EndlessWriter(const std::string& path, std::string unit)
    {
        ::mkfifo(path.c_str(), 0600);
        thread_ = std::thread([this, path, unit = std::move(unit)] {
            const int fd = ::open(path.c_str(), O_WRONLY);
            std::string block;
            while (block.size() < 65536)
                block += unit;
            while (written_ < kBound) {
                const ssize_t put = ::write(fd, block.data(), block.size());
                if (put <= 0)
                    break;
                written_ += static_cast<size_t>(put);
            }
            ::close(fd);
        });
    }
    ~EndlessWriter() { thread_.join(); }
    EndlessWriter(const EndlessWriter&) = delete;
    EndlessWriter& operator=(const EndlessWriter&) = delete;

    size_t Written()
    {
        thread_.join();
        thread_ = std::thread([] {});
        return written_;
    }

    static constexpr size_t kBound = size_t{64} << 20;

private:
    std::thread thread_;
    size_t written_ = 0;
};

TEST_F(CliTest, StopsReadingAnEndlessSourceAsSoonAsItIsTooLong)
{
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    struct Case {
        const char* name;
        std::string unit;
        std::vector<std::string> args;
        std::string message;
    };
    WriteBytes("source.bin", PatternBytes(4096));
    const std::vector<Case> cases{
        {"zeros",
         "\0"s,
         {"-c", "4Ko", "--allow-pipes", "endless", "out.bin"},
         "endless: des données se trouvent au-delà"},
        {"records",
         ":0100000041BE\n",
         {"-c", "4Ko", "--allow-pipes", "endless", "out.bin"},
         "endless: plus de 327680 octets de texte : trop pour des enregistrements de 4Ko"},
        {"a wiring file",
         "# board\n",
         {"--wiring", "endless", "--allow-pipes", "source.bin", "out.bin"},
         "endless: plus de 1048576 octets : ce n'est pas un fichier de câblage"},
    };
    for (const auto& [name, unit, args, message] : cases) {
        EndlessWriter writer("endless", unit);
        const auto run = RunCli(args);
        EXPECT_EQ(run.status, 1) << name << ": " << run.err;
        EXPECT_NE(run.err.find(message), std::string::npos) << name << ": " << run.err;
        EXPECT_LT(writer.Written(), size_t{2} << 20) << name;
        EXPECT_FALSE(fs::exists("out.bin"));
        fs::remove("endless");
    }
    std::signal(SIGPIPE, previous);
}

// The process strace started, 0 before it has started one.
pid_t Tracee(pid_t tracer)
{
    const std::string path =
        "/proc/" + std::to_string(tracer) + "/task/" + std::to_string(tracer) + "/children";
    pid_t child = 0;
    std::ifstream(path) >> child;
    return child;
}

// True once pid has mapped path or read from it.
bool HasTouched(pid_t pid, const std::string& path)
{
    if (pid == 0)
        return false;
    const std::string process = "/proc/" + std::to_string(pid);
    std::ifstream maps(process + "/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.ends_with(path))
            return true;
    std::error_code error;
    for (const auto& fd : fs::directory_iterator(process + "/fd", error)) {
        if (fs::read_symlink(fd.path(), error) != path)
            continue;
        std::ifstream info(process + "/fdinfo/" + fd.path().filename().string());
        std::string key;
        long long position = 0;
        if (info >> key >> position && position > 0)
            return true;
    }
    return false;
}

TEST_F(CliTest, ASourceShrinkingWhileItIsReadIsReportedNotACrash)
{
    WriteBytes("source.bin", PatternBytes(131072));
    // Cut in the middle of a record, a HEX file would read as a faulty one.
    ASSERT_EQ(RunCli({"-c", "128Ko", "source.bin", "source.hex"}).status, 0);
    for (const std::string name : {"source.bin", "source.hex"}) {
        const std::string source = fs::absolute(name).string();
        CliRun run({"-c", "128Ko", name, "out.bin"});
        // Each read and close of the source waits a second, so the file can be
        // cut between two of them.
        run.wrapper = {"strace",
                       "-f",
                       "-qq",
                       "-o",
                       "/dev/null",
                       "-P",
                       source,
                       "-e",
                       "trace=read,close",
                       "-e",
                       "inject=read:delay_exit=1000000",
                       "-e",
                       "inject=close:delay_enter=1000000"};
        CliChild child(run);
        bool touched = false;
        for (int tries = 0; tries < 1000 && !touched; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            touched = HasTouched(Tracee(child.Pid()), source);
        }
        ASSERT_TRUE(touched) << name;
        fs::resize_file(name, 1001);
        const auto result = child.Wait();
        EXPECT_EQ(result.signal, 0) << name << " ended by signal " << result.signal;
        EXPECT_EQ(result.status, 2) << name;
        EXPECT_EQ(result.err,
                  "ravelpin-cli: " + name + ": le fichier a changé pendant sa lecture\n");
        EXPECT_FALSE(fs::exists("out.bin"));
    }
}

TEST_F(CliTest, SyncsTheFileBeforeTheRenameAndTheFolderAfterIt)
{
    WriteBytes("source.bin", PatternBytes(8192));
    CliRun run{With(kSwapped, {"source.bin", "burn.bin"})};
    run.wrapper = {
        "strace", "-f", "-qq", "-o", "calls.log", "-e", "trace=fsync,rename,renameat,renameat2"};
    ASSERT_EQ(RunCli(run).status, 0);
    std::ifstream log("calls.log");
    std::string calls;
    for (std::string line; std::getline(log, line);)
        calls += line.find("fsync(") != std::string::npos   ? 'S'
                 : line.find("rename") != std::string::npos ? 'R'
                                                            : '?';
    EXPECT_EQ(calls, "SRS");
}

// The names in the folder after a child, holding an unfinished destination,
// raised signal; and how the child ended.
struct Interrupted {
    bool bySignal = false;
    int signal = 0;
    std::vector<std::string> names;
};

Interrupted InterruptWhileWriting(int signal, bool ignored)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (ignored)
            std::signal(signal, SIG_IGN);
        cli::DestinationFile out("burn.bin");
        const Bytes bytes(8192, 0x5A);
        out.Write(bytes);
        ::raise(signal);
        out.Finish();
        out.Commit();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return {WIFSIGNALED(status), WIFSIGNALED(status) ? WTERMSIG(status) : 0, FolderNames()};
}

TEST_F(CliTest, AnInterruptedWriteRemovesItsTemporaryAndEndsByTheSignal)
{
    // SIGKILL cannot be caught: the temporary has no name to leave behind.
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGKILL}) {
        WriteBytes("burn.bin", {1, 2, 3});
        const auto ended = InterruptWhileWriting(signal, false);
        EXPECT_TRUE(ended.bySignal) << signal;
        EXPECT_EQ(ended.signal, signal);
        EXPECT_EQ(ended.names, std::vector<std::string>{"burn.bin"}) << signal;
        EXPECT_EQ(ReadBytes("burn.bin"), (Bytes{1, 2, 3})) << signal;
    }
    // nohup's ignored hang-up stays ignored.
    const auto ignored = InterruptWhileWriting(SIGHUP, true);
    EXPECT_FALSE(ignored.bySignal);
    EXPECT_EQ(ReadBytes("burn.bin"), Bytes(8192, 0x5A));
}

// A pair of memories is written through two temporaries at once: a signal
// removes both.
TEST_F(CliTest, AnInterruptRemovesBothTemporariesOfAPair)
{
    WriteBytes(".low", {1});
    WriteBytes(".high", {2});
    const pid_t child = ::fork();
    if (child == 0) {
        const cli::InterruptCleanup low(".low");
        const cli::InterruptCleanup high(".high");
        ::raise(SIGTERM);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{});
}

} // namespace
} // namespace ravelpin::testing
