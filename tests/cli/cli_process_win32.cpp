/*
 * Starts the command-line tool as a Win32 child process and hands back its exit code and
 * everything it wrote. Temporary files stand in for the three standard streams: the input is
 * filled before the start and both outputs are read after the end, so no pipe can fill up and
 * stall either side. Building a CliChild starts the process, Wait collects the result, and the
 * destructor ends a child nobody waited for.
 */
#include "cli_process.h"
#include "scratch_folder.h"

#include "remap/files/error_codes.h"
#include "remap/files/system_path.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <utility>
#include <windows.h>

namespace ravelpin::testing {

namespace {

// A temporary file, removed with the object.
class TemporaryFile {
public:
    TemporaryFile()
        : path_((std::filesystem::temp_directory_path() /
                 ("ravelpin-cli-" + std::to_string(std::random_device()()) + ".txt"))
                    .string())
    {
        // Creates the file empty at once, since opening it with OPEN_EXISTING needs one that
        // exists.
        std::ofstream(path_, std::ios::binary);
    }
    ~TemporaryFile()
    {
        // The error_code overload reports a failed removal instead of throwing out of a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& Path() const { return path_; }

    std::string Read() const
    {
        const Bytes bytes = ReadBytes(path_);
        return {bytes.begin(), bytes.end()};
    }

    // A handle the child inherits.
    HANDLE Open(DWORD access, DWORD disposition) const
    {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        const HANDLE file = ::CreateFileW(WidePath(path_, FileOp::Open).c_str(), access,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            throw std::runtime_error("cannot open " + path_);
        return file;
    }

private:
    std::string path_;
};

// One argument as the C runtime splits a command line back: in quotes, with
// the backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& argument)
{
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Only backslashes that run up to a quote are doubled, with one more to escape the quote:
        // one backslash and a quote become three backslashes and a quote, while a\b stays as it
        // is.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    // The closing quote follows these, so a trailing backslash left single would escape it.
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

} // namespace

class CliChild::Files {
public:
    TemporaryFile input, out, err;
    HANDLE process = nullptr;
};

CliChild::CliChild(const CliRun& run) : files_(std::make_unique<Files>())
{
    if (run.unprivileged || !run.wrapper.empty() || run.fileSizeLimit > 0)
        throw std::logic_error("users, wrappers and file size limits are POSIX cases");
    std::ofstream(files_->input.Path(), std::ios::binary) << run.input;
    std::wstring command = Quoted(Widened(RAVELPIN_CLI, FileOp::Open, RAVELPIN_CLI));
    for (const std::string& argument : run.args)
        command += L" " + Quoted(Widened(argument, FileOp::Open, argument));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = files_->input.Open(GENERIC_READ, OPEN_EXISTING);
    startup.hStdOutput = files_->out.Open(GENERIC_WRITE, CREATE_ALWAYS);
    startup.hStdError = files_->err.Open(GENERIC_WRITE, CREATE_ALWAYS);
    PROCESS_INFORMATION started{};
    // CreateProcessW may write into the command line, hence the mutable data(); the TRUE lets the
    // child inherit the three handles.
    const BOOL ok = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                     nullptr, &startup, &started);
    // The child has its own copies, so these are closed whether or not it started.
    for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
        ::CloseHandle(handle);
    if (!ok)
        throw std::runtime_error("CreateProcess failed");
    ::CloseHandle(started.hThread);
    files_->process = started.hProcess;
    pid_ = static_cast<pid_t>(started.dwProcessId);
}

CliChild::~CliChild()
{
    // Null once Wait has run. Waiting after the kill lets the child release its files before
    // files_ removes them.
    if (files_->process) {
        ::TerminateProcess(files_->process, 1);
        ::WaitForSingleObject(files_->process, INFINITE);
        ::CloseHandle(files_->process);
    }
}

CliResult CliChild::Wait()
{
    ::WaitForSingleObject(files_->process, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(files_->process, &code);
    ::CloseHandle(std::exchange(files_->process, nullptr));
    pid_ = -1;
    return {static_cast<int>(code), 0, files_->out.Read(), files_->err.Read()};
}

CliResult RunCli(const CliRun& run)
{
    return CliChild(run).Wait();
}

} // namespace ravelpin::testing
