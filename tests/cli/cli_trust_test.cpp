// What a build script relies on: no wrong image with exit 0, the old
// destination kept through every failure and interruption, every failure
// naming its file.
#include "cli_test_support.h"

#include "cli/cli_errors.h"
#include "cli/cli_options.h"
#include "cli/cli_run.h"
#include "cli/destination_file.h"

#include <chrono>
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

// The names in the current folder.
std::vector<std::string> FolderNames()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the sort lets tests compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(CliTest, ReadsRecordsWithADosEndOrAByteOrderMarkAsRecords)
{
    // Two data bytes, 0x41 at address 0 and 0x42 at address 1, then the end record. The last pair
    // brings each record's sum to zero: 01+00+00+00+41 is 42, and 42+BE is 100.
    const std::string hex = ":0100000041BE\n:0100010042BC\n:00000001FF\n";
    const std::string s19 = "S104000041BA\nS104000142B8\nS5030002FA\n";
    struct Variant {
        const char* name;
        std::string text;
    };
    for (const auto& [name, clean] : {std::pair{"hex", hex}, std::pair{"s19", s19}}) {
        WriteBytes(std::string("clean.") + name, Bytes(clean.begin(), clean.end()));
        ASSERT_EQ(RunCli({"-c", "4Ko", std::string("clean.") + name, "clean.bin"}).status, 0);
        // The s suffix keeps the two zero bytes of the padding; a plain literal would end at the
        // first.
        const std::vector<Variant> variants{
            {"DOS end", clean + "\x1A"},
            {"DOS end and padding", clean + "\x1A\x1A\x1A\x00\x00"s},
            {"byte-order mark", "\xEF\xBB\xBF" + clean},
            {"CR LF lines", std::regex_replace(clean, std::regex("\n"), "\r\n") + "\x1A"},
        };
        for (const auto& variant : variants) {
            WriteBytes(std::string("odd.") + name, Bytes(variant.text.begin(), variant.text.end()));
            const auto run =
                RunCli({"-c", "4Ko", "--verify", std::string("odd.") + name, "odd.bin"});
            EXPECT_EQ(run.status, 0) << name << ", " << variant.name << ": " << run.err;
            EXPECT_EQ(ReadBytes("odd.bin"), ReadBytes("clean.bin")) << name << ", " << variant.name;
        }
    }
    WriteBytes("same.hex", Bytes(hex.begin(), hex.end()));
    // The first record is 13 characters and a line feed, so these 14 characters repeat it whole:
    // address 0 is given twice with the same value, which is no conflict.
    const std::string twice = hex.substr(0, 14) + hex;
    WriteBytes("twice.hex", Bytes(twice.begin(), twice.end()));
    ASSERT_EQ(RunCli({"-c", "4Ko", "same.hex", "same.bin"}).status, 0);
    const auto run = RunCli({"-c", "4Ko", "twice.hex", "twice.bin"});
    EXPECT_EQ(run.status, 0) << "the same byte twice: " << run.err;
    EXPECT_EQ(ReadBytes("twice.bin"), ReadBytes("same.bin"));
}

TEST_F(CliTest, AForcedInputFormatReadsALookalikeBinary)
{
    std::string lookalike = ":0100000041BE\n";
    // The file starts as a valid record and goes on with 4082 bytes of 0x5A, up to the size of the
    // chip. Left to itself the tool refuses it; with -I binary, and no wiring given, all 4096
    // bytes come through unchanged.
    lookalike.resize(4096, '\x5A');
    WriteBytes("odd.bin", Bytes(lookalike.begin(), lookalike.end()));
    EXPECT_EQ(RunCli({"-c", "4Ko", "odd.bin", "out.bin"}).status, 1);
    const auto run = RunCli({"-c", "4Ko", "-I", "binary", "odd.bin", "out.bin"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes("out.bin"), Bytes(lookalike.begin(), lookalike.end()));
}

TEST_F(CliTest, NeverWritesOverItsOwnInputs)
{
    const Bytes firmware = PatternBytes(8192);
    WriteBytes("fw.bin", firmware);
    // A second name for the same file, which comparing the text of the paths would not reveal.
    fs::create_hard_link("fw.bin", "linked.bin");
    WriteBytes("board.wiring", {'8', 'K', 'o', '\n'});
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases{
        {With(kSwapped, {"--write-wiring", "fw.bin", "fw.bin", "out.bin"}),
         "Le fichier de câblage à écrire est identique à « fw.bin »"},
        {With(kSwapped, {"--write-wiring", "./fw.bin", "fw.bin", "out.bin"}),
         "Le fichier de câblage à écrire est identique à « fw.bin »"},
        {With(kSwapped, {"--write-wiring", "linked.bin", "fw.bin", "out.bin"}),
         "Le fichier de câblage à écrire est identique à « fw.bin »"},
        {With(kSwapped, {"--write-wiring", "out.bin", "fw.bin", "out.bin"}),
         "Le fichier de câblage à écrire est identique à « out.bin »"},
        {{"--wiring", "board.wiring", "fw.bin", "board.wiring"},
         "Le fichier de destination est identique au fichier de câblage"},
    };
    for (const auto& [args, message] : cases) {
        const auto run = RunCli(args);
        // The third argument from the end is the wiring file in each case: ./fw.bin in the second,
        // board.wiring in the last.
        EXPECT_EQ(run.status, 1) << args[args.size() - 3] << ": " << run.err;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_EQ(ReadBytes("fw.bin"), firmware);
        EXPECT_EQ(ReadBytes("board.wiring"), (Bytes{'8', 'K', 'o', '\n'}));
        EXPECT_FALSE(fs::exists("out.bin"));
    }
}

// Runs a command in this process with a seam that spoils the temporary
// destination before it is checked.
void RunSpoiling(const std::vector<std::string>& args,
                 const std::function<void(const std::string&)>& spoil)
{
    std::vector<std::string> words{"ravelpin-cli"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of words, so words has to be complete before the first
    // is taken.
    for (auto& word : words)
        argv.push_back(word.data());
    const auto options = cli::ParseOptions(static_cast<int>(argv.size()), argv.data());
    // Run in this process, a failed check reaches the caller as an exception it can catch, not as
    // an exit status.
    cli::RunCommand(
        options, [](const std::string&) {}, spoil);
}

TEST_F(CliTest, AFailedCheckLeavesTheOldDestinationAsItWas)
{
    WriteBytes("source.bin", PatternBytes(8192));
    struct Case {
        const char* destination;
        std::function<void(const std::string&)> spoil;
        std::string message;
    };
    const std::vector<Case> cases{
        {"burn.bin",
         [](const std::string& temporary) {
             // Opening for both in and out keeps the content, so a single byte at 0x123 is
             // overwritten and the size stays the same.
             std::fstream file(temporary, std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(0x123);
             file.put('\x5A');
         },
         "vérification de « burn.bin » : elle diffère à l'adresse 0x000"},
        {"burn.hex", [](const std::string& temporary) { fs::resize_file(temporary, 100); },
         "vérification de « burn.hex » : l'écrit relu est illisible"},
    };
    for (const auto& [destination, spoil, message] : cases) {
        WriteBytes(destination, {1, 2, 3});
        // Content alone would not show a destination replaced by an equal copy; the time does.
        const auto before = fs::last_write_time(destination);
        try {
            RunSpoiling(With(kSwapped, {"--verify", "source.bin", destination}), spoil);
            ADD_FAILURE() << destination << ": a spoilt destination passed its check";
        } catch (const cli::VerifyFailure& failure) {
            EXPECT_NE(failure.Message().find(message), std::string::npos) << failure.Message();
        }
        EXPECT_EQ(ReadBytes(destination), (Bytes{1, 2, 3})) << destination;
        EXPECT_EQ(fs::last_write_time(destination), before) << destination;
        fs::remove(destination);
        // With the destination gone only the source may remain, so a temporary left behind fails
        // here.
        EXPECT_EQ(FolderNames(), std::vector<std::string>{"source.bin"}) << destination;
    }
}

TEST_F(CliTest, AWriteFailingPartWayLeavesTheOldDestinationAndNoTemporary)
{
    WriteBytes("source.bin", PatternBytes(8192));
    WriteBytes("burn.bin", {1, 2, 3});
    CliRun limited{With(kSwapped, {"source.bin", "burn.bin"})};
    // Half of the 8192 bytes the chip image takes, so the write fails after it has begun.
    limited.fileSizeLimit = 4096;
    const auto run = RunCli(limited);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "ravelpin-cli: « burn.bin » : fichier trop gros (Erreur E/S 31)\n");
    EXPECT_EQ(ReadBytes("burn.bin"), (Bytes{1, 2, 3}));
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"burn.bin", "source.bin"}));
}

TEST_F(CliTest, EveryFileFailureNamesTheFileAndTheSystemsReason)
{
    WriteBytes("source.bin", PatternBytes(8192));
    fs::create_directory("folder");
    // Longer than the 255 bytes a name may have on the usual Linux file systems.
    const std::string longName(300, 'n');
    struct Case {
        std::vector<std::string> args;
        bool unprivileged;
        std::string err;
    };
    const std::vector<Case> cases{
        {With(kSwapped, {"missing.bin", "out.bin"}), false,
         "« missing.bin » : fichier ou dossier introuvable (Erreur E/S 2)"},
        {With(kSwapped, {"nowhere/missing.bin", "out.bin"}), false,
         "« nowhere/missing.bin » : fichier ou dossier introuvable (Erreur E/S 3)"},
        {With(kSwapped, {"folder", "out.bin"}), false,
         "« folder » : c'est un dossier (Erreur E/S 5)"},
        {With(kSwapped, {"source.bin", longName}), false,
         "« " + longName + " » : nom de fichier trop long (Erreur E/S 206)"},
        {{"--wiring", "missing.wiring", "source.bin", "out.bin"},
         false,
         "« missing.wiring » : fichier ou dossier introuvable (Erreur E/S 2)"},
        // Writing into a device is tried only by an ordinary user.
        {With(kSwapped, {"source.bin", "/dev/full"}), true,
         "« /dev/full » : plus de place sur le périphérique (Erreur E/S 112)"},
    };
    for (const auto& [args, unprivileged, err] : cases) {
        CliRun run{args};
        run.unprivileged = unprivileged;
        const auto result = RunCli(run);
        EXPECT_EQ(result.status, 2) << err;
        EXPECT_EQ(result.err, "ravelpin-cli: " + err + "\n");
        EXPECT_FALSE(fs::exists("out.bin"));
    }
}

TEST_F(CliTest, WritesLongNamesAndThroughDanglingLinks)
{
    WriteBytes("source.bin", PatternBytes(8192));
    ASSERT_EQ(RunCli(With(kSwapped, {"source.bin", "burn.bin"})).status, 0);
    // The longest name the usual Linux file systems take: a temporary named by lengthening the
    // destination's name could not be created.
    const std::string longest(255, 'n');
    const auto named = RunCli(With(kSwapped, {"source.bin", longest}));
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(ReadBytes(longest), ReadBytes("burn.bin"));

    fs::create_directory("out");
    // The link's target does not exist yet. The write has to create it in out and leave the link a
    // link, not put a file in its place.
    fs::create_symlink("out/target.bin", "dangling.bin");
    const auto linked = RunCli(With(kSwapped, {"source.bin", "dangling.bin"}));
    EXPECT_EQ(linked.status, 0) << linked.err;
    EXPECT_TRUE(fs::is_symlink("dangling.bin"));
    EXPECT_EQ(ReadBytes("out/target.bin"), ReadBytes("burn.bin"));
}

TEST_F(CliTest, AnEmptyImageIsWrittenOnlyWhenAskedFor)
{
    // Holds only the end record, so it is valid but gives no byte.
    WriteBytes("empty.hex", {':', '0', '0', '0', '0', '0', '0', '0', '1', 'F', 'F', '\n'});
    WriteBytes("empty.bin", {});
    for (const char* source : {"empty.hex", "empty.bin"}) {
        EXPECT_EQ(RunCli({"-c", "4Ko", source, "out.bin"}).status, 1) << source;
        EXPECT_FALSE(fs::exists("out.bin"));
        const auto run = RunCli({"-c", "4Ko", "--allow-empty", source, "out.bin"});
        EXPECT_EQ(run.status, 0) << source << ": " << run.err;
        EXPECT_EQ(ReadBytes("out.bin"), Bytes(4096, 0xFF)) << source;
        fs::remove("out.bin");
    }
}

// Feeds a pipe with `unit` repeated, up to a bound, and counts what the
// reader took before it closed its end.
class EndlessWriter {
public:
    EndlessWriter(const std::string& path, std::string unit)
    {
        ::mkfifo(path.c_str(), 0600);
        thread_ = std::thread([this, path, unit = std::move(unit)] {
            // Blocks until a reader opens the pipe, so joining the thread waits for that too.
            const int fd = ::open(path.c_str(), O_WRONLY);
            std::string block;
            // Adds whole units only, so records stay intact from block to block: 4682 of 14 bytes
            // make 65548.
            while (block.size() < 65536)
                block += unit;
            while (written_ < kBound) {
                const ssize_t put = ::write(fd, block.data(), block.size());
                // With SIGPIPE ignored, a write after the reader has closed returns -1 and ends
                // the loop.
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
        // The count is read only after the thread has ended, so it is final and needs no lock.
        thread_.join();
        // The destructor joins again, and joining a thread already joined throws; an empty one
        // takes its place.
        thread_ = std::thread([] {});
        return written_;
    }

    // 64 MiB, so a reader that never stops fails the test rather than hanging it. The last block
    // may go past the bound.
    static constexpr size_t kBound = size_t{64} << 20;

private:
    std::thread thread_;
    size_t written_ = 0;
};

TEST_F(CliTest, StopsReadingAnEndlessSourceAsSoonAsItIsTooLong)
{
    // The writer's thread may still be writing when the tool closes the pipe, and SIGPIPE would
    // then end the whole test program. The old handler returns once the writers are joined.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    struct Case {
        const char* name;
        // Must not be empty, or the loop that fills a block would never end. The zeros need the s
        // suffix, since a plain "\0" converts to an empty string.
        std::string unit;
        std::vector<std::string> args;
        std::string message;
    };
    WriteBytes("source.bin", PatternBytes(4096));
    const std::vector<Case> cases{
        {"zeros",
         "\0"s,
         {"-c", "4Ko", "endless", "out.bin"},
         "endless: des données se trouvent au-delà"},
        {"records",
         ":0100000041BE\n",
         {"-c", "4Ko", "endless", "out.bin"},
         "endless: plus de 327680 octets de texte : trop pour des enregistrements de 4Ko"},
        {"a wiring file",
         "# board\n",
         {"--wiring", "endless", "source.bin", "out.bin"},
         "endless: plus de 1048576 octets : ce n'est pas un fichier de câblage"},
    };
    for (const auto& [name, unit, args, message] : cases) {
        EndlessWriter writer("endless", unit);
        const auto run = RunCli(args);
        EXPECT_EQ(run.status, 1) << name << ": " << run.err;
        EXPECT_NE(run.err.find(message), std::string::npos) << name << ": " << run.err;
        // Counts what the pipe took, including bytes the tool never read. 2 MiB leaves room above
        // the largest limit here, 1048576 bytes, and is far below the 64 MiB bound.
        EXPECT_LT(writer.Written(), size_t{2} << 20) << name;
        EXPECT_FALSE(fs::exists("out.bin"));
        fs::remove("endless");
    }
    std::signal(SIGPIPE, previous);
}

// The process strace started, 0 before it has started one.
pid_t Tracee(pid_t tracer)
{
    // The kernel lists the children of one thread here; a process's first thread has the process's
    // own number.
    const std::string path =
        "/proc/" + std::to_string(tracer) + "/task/" + std::to_string(tracer) + "/children";
    // Stays 0 when the file cannot be read or lists nobody, which HasTouched takes as not started.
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
    // A mapped file's line ends with its path, so a mapping counts even if no read call was made.
    std::ifstream maps(process + "/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.ends_with(path))
            return true;
    // The process may end meanwhile; with an error code, a folder that cannot be opened gives an
    // empty loop instead of an exception.
    std::error_code error;
    for (const auto& fd : fs::directory_iterator(process + "/fd", error)) {
        if (fs::read_symlink(fd.path(), error) != path)
            continue;
        // The first line of fdinfo is "pos:" and the offset. An offset above 0 is taken as a read,
        // while 0 means the file is merely open.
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
    const std::string source = fs::absolute("source.bin").string();
    CliRun run({"-c", "128Ko", "source.bin", "out.bin"});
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
    // Started without waiting, unlike RunCli, so that the file can be cut while the tool runs.
    CliChild child(run);
    bool touched = false;
    // 1000 sleeps of 10 ms give the tool about 10 seconds. Pid is that of strace here, so the tool
    // itself is looked up as its child.
    for (int tries = 0; tries < 1000 && !touched; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        touched = HasTouched(Tracee(child.Pid()), source);
    }
    ASSERT_TRUE(touched);
    // Cuts 131072 bytes to 1000. Touching a mapped page past the new end raises SIGBUS, which is
    // why the signal is checked as well as the status.
    fs::resize_file("source.bin", 1000);
    const auto result = child.Wait();
    EXPECT_EQ(result.signal, 0) << "ended by signal " << result.signal;
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "ravelpin-cli: « source.bin » : le fichier a changé pendant sa lecture\n");
    EXPECT_FALSE(fs::exists("out.bin"));
}

TEST_F(CliTest, SyncsTheFileBeforeTheRenameAndTheFolderAfterIt)
{
    WriteBytes("source.bin", PatternBytes(8192));
    CliRun run{With(kSwapped, {"source.bin", "burn.bin"})};
    // The C library may rename through any of these three calls; all contain the word looked for
    // below.
    run.wrapper = {
        "strace", "-f", "-qq", "-o", "calls.log", "-e", "trace=fsync,rename,renameat,renameat2"};
    ASSERT_EQ(RunCli(run).status, 0);
    std::ifstream log("calls.log");
    std::string calls;
    // One letter per logged line, S for fsync and R for a rename. Anything else becomes ? and so
    // spoils the comparison instead of being passed over.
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
        // Set before DestinationFile exists, as nohup does before it starts a program.
        if (ignored)
            std::signal(signal, SIG_IGN);
        cli::DestinationFile out("burn.bin");
        const Bytes bytes(8192, 0x5A);
        out.Write(bytes);
        ::raise(signal);
        // Reached when the signal is ignored: the write is then completed. _exit ends the child
        // without running the test program's own exit handlers.
        out.Finish();
        out.Commit();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child has ended by now, so the names are final. WTERMSIG has a meaning only when
    // WIFSIGNALED holds.
    return {WIFSIGNALED(status), WIFSIGNALED(status) ? WTERMSIG(status) : 0, FolderNames()};
}

TEST_F(CliTest, AnInterruptedWriteRemovesItsTemporaryAndEndsByTheSignal)
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        WriteBytes("burn.bin", {1, 2, 3});
        const auto ended = InterruptWhileWriting(signal, false);
        EXPECT_TRUE(ended.bySignal) << signal;
        EXPECT_EQ(ended.signal, signal);
        EXPECT_EQ(ended.names, std::vector<std::string>{"burn.bin"}) << signal;
        EXPECT_EQ(ReadBytes("burn.bin"), (Bytes{1, 2, 3})) << signal;
    }
    // nohup's ignored hang-up stays ignored.
    const auto ignored = InterruptWhileWriting(SIGHUP, true);
    // The child lives through the signal and commits, so the 8192 new bytes replace the old three.
    EXPECT_FALSE(ignored.bySignal);
    EXPECT_EQ(ReadBytes("burn.bin"), Bytes(8192, 0x5A));
}

} // namespace
} // namespace ravelpin::testing
