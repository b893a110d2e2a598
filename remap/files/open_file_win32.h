#pragma once

#include "open_mode.h"

#include <string>
#include <windows.h>

namespace ravelpin {

// Opens path with access, sharing only reading, so that a reader and a
// writer, in this process or another, never hold one file at once (code 32),
// and checks that it names what `as` allows: a pipe is refused (code 5),
// and the run's intermediate file is never opened through a reparse point.
// Throws EInOutError.
HANDLE OpenShared(const std::string& path, DWORD access, DWORD disposition, OpenAs as);

} // namespace ravelpin
