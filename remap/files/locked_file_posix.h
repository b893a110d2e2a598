#pragma once

#include "open_mode.h"

#include <string>

namespace ravelpin {

// Opens path with flags, without waiting, checks that it names what `as`
// allows, and takes an open-file-description lock of lockType (F_RDLCK or
// F_WRLCK) over the whole file, so that a reader and a writer, in this
// process or another, never hold one file at once. Returns the descriptor in
// blocking mode; throws EInOutError, code 32 on a lock conflict.
int OpenLocked(const std::string& path, int flags, short lockType, OpenAs as);

} // namespace ravelpin
