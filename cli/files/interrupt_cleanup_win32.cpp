#include "interrupt_cleanup.h"

#include "remap/files/error_codes.h"
#include "remap/files/system_path.h"

#include <mutex>
#include <windows.h>

namespace ravelpin::cli {

namespace {

// Windows runs the console's handler on a thread of its own: the temporary
// is set, cleared and renamed under this lock. Empty when there is none.
std::mutex gLock;
std::wstring gTemporary;

BOOL WINAPI RemoveOnInterrupt(DWORD event)
{
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
        const std::lock_guard hold(gLock);
        if (!gTemporary.empty())
            ::DeleteFileW(gTemporary.c_str());
        gTemporary.clear();
    }
    return FALSE; // then the default: the process ends as it would have
}

} // namespace

InterruptCleanup::InterruptCleanup(const std::string& temporary) : temporary_(temporary)
{
    static const bool installed = ::SetConsoleCtrlHandler(RemoveOnInterrupt, TRUE);
    (void)installed;
    std::wstring wide = WidePath(temporary_, FileOp::Open);
    const std::lock_guard hold(gLock);
    gTemporary = std::move(wide);
}

InterruptCleanup::~InterruptCleanup()
{
    const std::lock_guard hold(gLock);
    gTemporary.clear();
}

void InterruptCleanup::Release(const std::function<void()>& done)
{
    const std::lock_guard hold(gLock);
    done();
    gTemporary.clear();
}

} // namespace ravelpin::cli
