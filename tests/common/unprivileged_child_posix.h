#pragma once

#include <cstdint>
#include <functional>

namespace ravelpin::testing {

// Runs body in a child process that has given up root (uid and gid 65534),
// so that file permissions apply. Returns the code of the EInOutError that
// body threw, 0 when it threw nothing, -1 for any other failure.
int32_t IoCodeInUnprivilegedChild(const std::function<void()>& body);

} // namespace ravelpin::testing
