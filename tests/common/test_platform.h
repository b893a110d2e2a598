#pragma once

namespace ravelpin::testing {

// For the rows of a test where Windows and POSIX honestly differ: names
// that differ only in case are one file on Windows, a name cannot hold "*",
// and so on.
#ifdef _WIN32
inline constexpr bool kWindows = true;
#else
inline constexpr bool kWindows = false;
#endif

// A device that is always full. Windows has none of its own; the tests run
// under Wine, which opens the host's /dev/full by its Windows name.
inline constexpr const char* kFullDevice = kWindows ? "Z:\\dev\\full" : "/dev/full";

} // namespace ravelpin::testing
