/*
 * Counts the cores in the calling thread's affinity mask.
 */
#include "worker_threads.h"

#include <algorithm>
#include <sched.h>

namespace ravelpin {

unsigned UsableCores()
{
    cpu_set_t allowed;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return static_cast<unsigned>(std::max(CPU_COUNT(&allowed), 1));
    // hardware_concurrency may return 0 when the count is unknown.
    return std::max(std::thread::hardware_concurrency(), 1u);
}

} // namespace ravelpin
