/*
 * Starts the program in a forked child and collects its result in a separate step, so a test can
 * act on the process in between. The constructor prepares the files and arguments and forks, Wait
 * reaps the child and reads its output, and the destructor kills a child that was not waited for.
 * All of them share pid_, which is positive only while there is a child to reap.
 */
#include "cli_process.h"
#include "scratch_folder.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ravelpin::testing {

namespace {

// A temporary file, removed with the object.
class TemporaryFile {
public:
    TemporaryFile()
    {
        char name[] = "/tmp/ravelpin-cli-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0)
            throw std::runtime_error("mkstemp failed");
        ::fchmod(fd, 0666);
        ::close(fd);
        path_ = name;
    }
    ~TemporaryFile() { ::unlink(path_.c_str()); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& Path() const { return path_; }

    std::string Read() const
    {
        const Bytes bytes = ReadBytes(path_);
        return {bytes.begin(), bytes.end()};
    }

private:
    std::string path_;
};

void Redirect(const std::string& path, int flags, int target)
{
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0 || ::dup2(fd, target) < 0)
        ::_exit(127);
    ::close(fd);
}

} // namespace

// Held by CliChild and destroyed after its destructor body, so the files outlast the child.
class CliChild::Files {
public:
    TemporaryFile input, out, err, program;
};

CliChild::CliChild(const CliRun& run) : files_(std::make_unique<Files>())
{
    std::ofstream(files_->input.Path(), std::ios::binary) << run.input;
    // An ordinary user may not reach the build folder: such a run starts a copy.
    if (run.unprivileged) {
        std::filesystem::copy_file(RAVELPIN_CLI, files_->program.Path(),
                                   std::filesystem::copy_options::overwrite_existing);
        ::chmod(files_->program.Path().c_str(), 0755);
    }

    // The wrapper's words come first: {"strace"} gives strace, the program, then its arguments.
    // argv[0] is then the wrapper, which execvp looks up in PATH.
    std::vector<std::string> words = run.wrapper;
    words.push_back(run.unprivileged ? files_->program.Path() : RAVELPIN_CLI);
    words.insert(words.end(), run.args.begin(), run.args.end());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_ = ::fork();
    // The destructor does not run for a constructor that throws, but files_ is already built and
    // still removes its files.
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        Redirect(files_->input.Path(), O_RDONLY, STDIN_FILENO);
        Redirect(files_->out.Path(), O_WRONLY | O_TRUNC, STDOUT_FILENO);
        Redirect(files_->err.Path(), O_WRONLY | O_TRUNC, STDERR_FILENO);
        // Both limits are set, so an unprivileged program cannot raise its own again. They survive
        // exec and also cover the files behind standard output and error.
        if (run.fileSizeLimit > 0) {
            const rlimit limit{static_cast<rlim_t>(run.fileSizeLimit),
                               static_cast<rlim_t>(run.fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (run.unprivileged && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(126);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
}

CliChild::~CliChild()
{
    // The test matters: kill with -1 would signal every process this user may signal.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

CliResult CliChild::Wait()
{
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Once reaped, the number may go to another process, so the destructor must not use it.
    pid_ = -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            WIFSIGNALED(status) ? WTERMSIG(status) : 0, files_->out.Read(), files_->err.Read()};
}

CliResult RunCli(const CliRun& run)
{
    // The temporary lives until the end of the statement, so the output is read before its files
    // are removed.
    return CliChild(run).Wait();
}

} // namespace ravelpin::testing
