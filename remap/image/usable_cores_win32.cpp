/*
 * Counts the cores set in the process's affinity mask.
 */
#include "worker_threads.h"

#include <algorithm>
#include <bit>
#include <windows.h>

namespace ravelpin {

unsigned UsableCores()
{
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    // The mask comes back 0 when the process has threads in several processor groups.
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0)
        return static_cast<unsigned>(std::popcount(static_cast<uint64_t>(process)));
    return std::max(std::thread::hardware_concurrency(), 1u);
}

} // namespace ravelpin
