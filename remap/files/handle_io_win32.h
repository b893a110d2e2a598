#pragma once

#include <cstdint>
#include <windows.h>

namespace ravelpin {

// A handle kept where a descriptor would be on POSIX.
inline HANDLE Handle(intptr_t file)
{
    return reinterpret_cast<HANDLE>(file);
}

} // namespace ravelpin
