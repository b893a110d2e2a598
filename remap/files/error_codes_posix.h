#pragma once

#include "error_codes.h"

#include <cstdint>

namespace ravelpin {

// The code of the I/O message table for an errno. ENOENT means a missing
// file (2) when the file's folder exists, a missing path (3) otherwise;
// EINVAL and EILSEQ mean a bad name (123) only when opening.
int32_t CodeFromErrno(int err, FileOp op, bool folderExists);

} // namespace ravelpin
