// Standard streams and pipes as a shell hands them over, which only POSIX
// can show: a command started with its input or output on a file, closed or
// full, and named pipes nobody opens at the other end.
#include "cli_test_support.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace ravelpin::testing {
namespace {

namespace fs = std::filesystem;

// A run whose standard streams the shell redirects first: "< fw.bin",
// "> burn.bin", ">&-".
CliRun Redirected(const std::string& redirection, std::vector<std::string> args)
{
    CliRun run(std::move(args));
    run.wrapper = {"sh", "-c", "exec \"$0\" \"$@\" " + redirection};
    return run;
}

TEST_F(CliTest, AtMostOneOutputGoesToStandardOutput)
{
    WriteBytes("fw.bin", PatternBytes(8192));
    ASSERT_EQ(RunCli({"-c", "8Ko", "--make-probe", "probe.bin"}).status, 0);
    struct Case {
        std::string redirection;
        std::vector<std::string> args;
    };
    const std::vector<Case> cases{
        {"> burn.bin", With(kSwapped, {"--write-wiring", "-", "fw.bin", "-"})},
        {"> burn.bin", With(kSwapped, {"--write-wiring", "/dev/stdout", "fw.bin", "-"})},
        {"> burn.bin", With(kSwapped, {"--write-wiring", "burn.bin", "fw.bin", "-"})},
        {"> burn.bin", {"--infer", "probe.bin", "fw.bin", "--make-probe", "-"}},
        {"> burn.bin", {"--infer", "probe.bin", "fw.bin", "--make-probe", "burn.bin"}},
        {"> burn.bin", {"--infer", "probe.bin", "fw.bin", "--write-wiring", "burn.bin"}},
    };
    for (const auto& [redirection, args] : cases) {
        const auto run = RunCli(Redirected(redirection, args));
        EXPECT_EQ(run.status, 64) << args[args.size() - 1] << ": " << run.err;
        EXPECT_NE(run.err.find("une seule sortie peut aller vers la sortie standard"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(fs::file_size("burn.bin"), 0u) << run.err;
    }
}

TEST_F(CliTest, NeverWritesOverTheFileOnStandardInput)
{
    const Bytes firmware = PatternBytes(8192);
    WriteBytes("fw.bin", firmware);
    const auto run = RunCli(Redirected("< fw.bin", With(kSwapped, {"-", "fw.bin"})));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Le fichier de destination est le fichier lu sur l'entrée standard"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadBytes("fw.bin"), firmware);

    const auto piped = RunCli(Redirected("< fw.bin", With(kSwapped, {"-", "burn.bin"})));
    EXPECT_EQ(piped.status, 0) << piped.err;
}

TEST_F(CliTest, AFailingStandardOutputIsAFailureInFrench)
{
    WriteBytes("fw.bin", PatternBytes(8192));
    const auto help = RunCli(Redirected("> /dev/full", {"--help"}));
    EXPECT_EQ(help.status, 2);
    EXPECT_EQ(help.err, "ravelpin-cli: sortie standard: plus de place sur le périphérique\n");
    const auto closed = RunCli(Redirected(">&-", With(kSwapped, {"fw.bin", "-"})));
    EXPECT_EQ(closed.status, 2);
    EXPECT_EQ(closed.err, "ravelpin-cli: sortie standard: flux fermé ou descripteur incorrect\n");
}

// Runs a command that must end by itself; one still running after 20 s
// waits on something that will never come, and is stopped.
CliResult RunEnding(const CliRun& run)
{
    CliChild child(run);
    for (int waited = 0; waited < 2000; ++waited) {
        siginfo_t ended{};
        if (::waitid(P_PID, static_cast<id_t>(child.Pid()), &ended, WEXITED | WNOHANG | WNOWAIT) ==
                0 &&
            ended.si_pid == child.Pid())
            return child.Wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child.Pid(), SIGKILL);
    const auto killed = child.Wait();
    ADD_FAILURE() << "still waiting after 20 s";
    return killed;
}

TEST_F(CliTest, ANamedPipeIsRefusedWhereverAFileIsExpected)
{
    WriteBytes("fw.bin", PatternBytes(8192));
    WriteBytes("board.wiring", {'8', 'K', 'o', '\n'});
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    const std::vector<std::vector<std::string>> cases{
        {"--wiring", "pipe", "fw.bin", "burn.bin"},
        {"--from-netlist", "pipe", "--memory", "U2", "--cpu", "U1"},
        {"--wiring", "board.wiring", "pipe", "burn.bin"},
        {"--infer", "fw.bin", "pipe"},
        {"--wiring", "board.wiring", "fw.bin", "pipe"},
        {"-c", "8Ko", "--make-probe", "pipe"},
    };
    for (const auto& args : cases) {
        const auto run = RunEnding(CliRun(args));
        EXPECT_EQ(run.status, 2) << args[0] << " " << args[1] << ": " << run.err;
        EXPECT_EQ(run.err, "ravelpin-cli: pipe: ce n'est pas un fichier\n");
        EXPECT_TRUE(fs::is_fifo("pipe"));
        EXPECT_FALSE(fs::exists("burn.bin"));
    }
}

// A writer already waiting on an allowed pipe when the command starts must
// meet the command's one reader: a first reader that passed and closed
// would break the writer's pipe and leave the command waiting for ever.
TEST_F(CliTest, AnAllowedPipeMeetsTheWriterAlreadyWaitingOnIt)
{
    WriteBytes("fw.bin", PatternBytes(4096));
    ASSERT_EQ(::mkfifo("board.wiring", 0600), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        ::signal(SIGPIPE, SIG_DFL);
        const int fd = ::open("board.wiring", O_WRONLY);
        // More than a pipe holds: the writer waits on its reader.
        std::string text = "4Ko\n";
        while (text.size() < 256 * 1024)
            text += "# a long note, one of many that fill the pipe\n";
        text += "A0 = A1\nA1 = A0\n";
        ::_exit(fd >= 0 &&
                        ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size())
                    ? 0
                    : 1);
    }
    ASSERT_GT(writer, 0);
    // Its open waits for a reader.
    const std::string wchan = "/proc/" + std::to_string(writer) + "/wchan";
    const auto waiting = [&] {
        std::ifstream file(wchan);
        std::string word;
        return std::getline(file, word) && word == "wait_for_partner";
    };
    for (int tries = 0; tries < 1000 && !waiting(); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    CliRun command({"--wiring", "board.wiring", "--allow-pipes", "fw.bin", "burn.bin"});
    // Each close of the pipe lingers, long enough for a writer to find it
    // without a reader.
    command.wrapper = {"strace",
                       "-f",
                       "-qq",
                       "-o",
                       "/dev/null",
                       "-P",
                       fs::absolute("board.wiring").string(),
                       "-e",
                       "trace=close",
                       "-e",
                       "inject=close:delay_exit=300000"};
    const auto run = RunEnding(command);
    int status = 0;
    ::kill(writer, SIGKILL); // still waiting only when the command never read it
    ::waitpid(writer, &status, 0);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(fs::exists("burn.bin"));
}

} // namespace
} // namespace ravelpin::testing
