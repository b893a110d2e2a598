// The processors a pass may use come from the process's affinity, which
// only this system's calls set.
#include "remap/image/worker_threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sched.h>

namespace ravelpin {
namespace {

constexpr size_t kMiB = size_t{1} << 20;

TEST(WholeImageThreads, FollowTheAffinityAndTheLeastShare)
{
    cpu_set_t all;
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    const auto cores = static_cast<unsigned>(CPU_COUNT(&all));
    EXPECT_EQ(UsableCores(), cores);
    // 16 MiB holds 32 shares of half a MiB, yet eight threads are the most expected, or one per
    // usable processor if fewer.
    EXPECT_EQ(WholeImageThreads(16 * kMiB, kMiB / 2), std::min(cores, 8u));
    EXPECT_EQ(WholeImageThreads(kMiB, 2 * kMiB), 1u);
    EXPECT_EQ(WholeImageThreads(kMiB, kMiB / 2), std::min(cores, 2u));

    cpu_set_t one;
    CPU_ZERO(&one);
    // Takes the first processor already allowed, since processor 0 may not be among them.
    for (size_t cpu = 0; !CPU_COUNT(&one); ++cpu)
        if (CPU_ISSET(cpu, &all))
            CPU_SET(cpu, &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    // Both results are kept until the full affinity is back, so later tests do not run pinned.
    const unsigned pinned = UsableCores();
    const unsigned threads = WholeImageThreads(16 * kMiB, kMiB / 2);
    ::sched_setaffinity(0, sizeof all, &all);
    EXPECT_EQ(pinned, 1u);
    EXPECT_EQ(threads, 1u);
}

} // namespace
} // namespace ravelpin
