/*
 * Caps the thread count by image size, usable cores and a fixed limit.
 */
#include "worker_threads.h"

#include <algorithm>

namespace ravelpin {

unsigned WholeImageThreads(size_t bytes, size_t leastShare)
{
    // At 1000 bytes a share, 2500 bytes make 2 shares.
    const size_t shares = std::max<size_t>(bytes / leastShare, 1);
    return static_cast<unsigned>(std::min<size_t>(shares, std::min(UsableCores(), 8u)));
}

} // namespace ravelpin
