#include "interrupt_cleanup.h"

#include <csignal>
#include <unistd.h>

namespace ravelpin::cli {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Read by the handler: set and cleared only while the signals are blocked.
const char* volatile gTemporary = nullptr;

void RemoveAndDie(int signal)
{
    if (const char* temporary = gTemporary)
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

// Sets what the handler removes, with the signals held back meanwhile.
void SetTemporary(const char* temporary)
{
    const sigset_t set = Signals();
    sigset_t old;
    ::sigprocmask(SIG_BLOCK, &set, &old);
    gTemporary = temporary;
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

} // namespace

InterruptCleanup::InterruptCleanup(const std::string& temporary) : temporary_(temporary)
{
    InstallOnce();
    SetTemporary(temporary_.c_str());
}

InterruptCleanup::~InterruptCleanup()
{
    if (gTemporary == temporary_.c_str())
        SetTemporary(nullptr);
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
    gTemporary = nullptr;
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

} // namespace ravelpin::cli
