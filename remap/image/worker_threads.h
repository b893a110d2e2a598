#pragma once

#include <cstddef>
#include <thread>
#include <vector>

namespace ravelpin {

// The processors this process may run on: those its affinity allows, or
// all of them when the system will not say.
unsigned UsableCores();

// How many threads a pass over an image of `bytes` bytes shares its work
// among: one a usable core, at most 8, but none with less than `leastShare`
// bytes, below which starting a thread costs more than it saves.
unsigned WholeImageThreads(size_t bytes, size_t leastShare);

// Calls work(part) for each part below parts, the first on the calling
// thread and each other on a thread of its own, and returns when all are
// done.
template <class Work> void RunShares(unsigned parts, Work&& work)
{
    std::vector<std::jthread> helpers;
    for (unsigned part = 1; part < parts; ++part)
        helpers.emplace_back(work, part);
    work(0u);
}

} // namespace ravelpin
