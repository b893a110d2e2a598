#include "interrupt_cleanup.h"

#include "remap/files/error_codes.h"
#include "remap/files/system_path.h"

#include <algorithm>
#include <mutex>
#include <vector>
#include <windows.h>

namespace ravelpin::cli {

namespace {

// Windows runs the console's handler on a thread of its own: the
// temporaries (a pair of memories has two) are set, cleared and renamed
// under this lock.
std::mutex gLock;
std::vector<std::wstring> gTemporaries;

BOOL WINAPI RemoveOnInterrupt(DWORD event)
{
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
        const std::lock_guard hold(gLock);
        for (const std::wstring& temporary : gTemporaries)
            ::DeleteFileW(temporary.c_str());
        gTemporaries.clear();
    }
    return FALSE; // then the default: the process ends as it would have
}

void Forget(const std::string& temporary)
{
    const std::wstring wide = WidePath(temporary, FileOp::Open);
    const auto found = std::find(gTemporaries.begin(), gTemporaries.end(), wide);
    if (found != gTemporaries.end())
        gTemporaries.erase(found);
}

} // namespace

InterruptCleanup::InterruptCleanup(const std::string& temporary) : temporary_(temporary)
{
    static const bool installed = ::SetConsoleCtrlHandler(RemoveOnInterrupt, TRUE);
    (void)installed;
    std::wstring wide = WidePath(temporary_, FileOp::Open);
    const std::lock_guard hold(gLock);
    gTemporaries.push_back(std::move(wide));
}

InterruptCleanup::~InterruptCleanup()
{
    const std::lock_guard hold(gLock);
    Forget(temporary_);
}

void InterruptCleanup::Release(const std::function<void()>& done)
{
    const std::lock_guard hold(gLock);
    done();
    Forget(temporary_);
}

} // namespace ravelpin::cli
