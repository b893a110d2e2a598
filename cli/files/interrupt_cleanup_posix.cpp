#include "interrupt_cleanup.h"

#include <csignal>
#include <stdexcept>
#include <unistd.h>

namespace ravelpin::cli {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Read by the handler: set and cleared only while the signals are blocked.
// A pair of memories has two temporaries at once.
constexpr size_t kSlots = 2;
const char* volatile gTemporaries[kSlots] = {};

void RemoveAndDie(int signal)
{
    for (const char* temporary : gTemporaries)
        if (temporary)
            ::unlink(temporary);
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

sigset_t Signals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kSignals)
        sigaddset(&set, signal);
    return set;
}

void InstallOnce()
{
    static const bool installed = [] {
        for (int signal : kSignals) {
            struct sigaction old {};
            if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
                continue;
            struct sigaction action {};
            action.sa_handler = RemoveAndDie;
            sigemptyset(&action.sa_mask);
            ::sigaction(signal, &action, nullptr);
        }
        return true;
    }();
    (void)installed;
}

// Puts a temporary where `was` is, in the caller's own blocked section.
bool Replace(const char* was, const char* temporary)
{
    for (auto& slot : gTemporaries)
        if (slot == was) {
            slot = temporary;
            return true;
        }
    return false;
}

// Sets what the handler removes, with the signals held back meanwhile.
bool SetTemporary(const char* was, const char* temporary)
{
    const sigset_t set = Signals();
    sigset_t old;
    ::sigprocmask(SIG_BLOCK, &set, &old);
    const bool done = Replace(was, temporary);
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
    return done;
}

} // namespace

InterruptCleanup::InterruptCleanup(const std::string& temporary) : temporary_(temporary)
{
    InstallOnce();
    if (!SetTemporary(nullptr, temporary_.c_str()))
        throw std::logic_error("more temporaries than a pair of memories");
}

InterruptCleanup::~InterruptCleanup()
{
    SetTemporary(temporary_.c_str(), nullptr);
}

void InterruptCleanup::Release(const std::function<void()>& done)
{
    const sigset_t set = Signals();
    sigset_t old;
    ::sigprocmask(SIG_BLOCK, &set, &old);
    try {
        done();
    } catch (...) {
        ::sigprocmask(SIG_SETMASK, &old, nullptr);
        throw;
    }
    Replace(temporary_.c_str(), nullptr);
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

} // namespace ravelpin::cli
