#include "worker_threads.h"

#include <algorithm>

#ifdef __linux__
#include <sched.h>
#endif

namespace ravelpin {

unsigned UsableCores()
{
#ifdef __linux__
    cpu_set_t allowed;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return static_cast<unsigned>(std::max(CPU_COUNT(&allowed), 1));
#endif
    return std::max(std::thread::hardware_concurrency(), 1u);
}

unsigned WholeImageThreads(size_t bytes)
{
    return bytes < (size_t{1} << 20) ? 1 : std::min(UsableCores(), 8u);
}

} // namespace ravelpin
