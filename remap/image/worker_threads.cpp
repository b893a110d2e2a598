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

unsigned WholeImageThreads(size_t bytes, size_t leastShare)
{
    const size_t shares = std::max<size_t>(bytes / leastShare, 1);
    return static_cast<unsigned>(std::min<size_t>(shares, std::min(UsableCores(), 8u)));
}

} // namespace ravelpin
