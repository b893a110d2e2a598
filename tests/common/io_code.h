#pragma once

#include "remap/exception.h"

#include <cstdint>
#include <functional>

namespace ravelpin::testing {

// The code of the EInOutError that operation throws, 0 when it throws none.
inline int32_t CodeOf(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const EInOutError& error) {
        return error.Code();
    }
    return 0;
}

} // namespace ravelpin::testing
