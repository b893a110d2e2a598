/*
 * Runs the program once in a forked child whose standard streams are temporary files, then returns
 * its exit status and what it wrote. Since files stand in for pipes, the parent need not read
 * while the child runs, and long output cannot block it. Input is written before the fork and
 * output read after the wait; the files go when the call returns.
 */
#include "cli_process.h"

#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <stdexcept>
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
        // mkstemp writes the chosen name over the X's, so this must be a writable array.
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
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::string path_;
};

// Called only in the forked child. It leaves by _exit so that the parent's exit handlers and
// copied stream buffers do not run there.
void Redirect(const std::string& path, int flags, int target)
{
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0 || ::dup2(fd, target) < 0)
        ::_exit(127);
    ::close(fd);
}

} // namespace

CliResult RunCli(const CliRun& run)
{
    TemporaryFile input, out, err, program;
    // The unnamed stream closes at the end of this statement, so the input is on disk before the
    // fork.
    std::ofstream(input.Path(), std::ios::binary) << run.input;
    // An ordinary user may not reach the build folder: such a run starts a copy.
    if (run.unprivileged) {
        std::filesystem::copy_file(RAVELPIN_CLI, program.Path(),
                                   std::filesystem::copy_options::overwrite_existing);
        ::chmod(program.Path().c_str(), 0755);
    }

    std::vector<std::string> words{run.unprivileged ? program.Path() : RAVELPIN_CLI};
    words.insert(words.end(), run.args.begin(), run.args.end());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    // The pointers lead into words, which must not change from here on; exec needs the closing
    // null.
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        Redirect(input.Path(), O_RDONLY, STDIN_FILENO);
        Redirect(out.Path(), O_WRONLY | O_TRUNC, STDOUT_FILENO);
        Redirect(err.Path(), O_WRONLY | O_TRUNC, STDERR_FILENO);
        // Groups and gid go first, since after setuid the process may no longer change them.
        if (run.unprivileged && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out.Read(), err.Read()};
}

} // namespace ravelpin::testing
