#pragma once

#include "remap/exception.h"

#include <string>

namespace ravelpin::cli {

// Refused inputs (a wiring, a record, a size) travel as the core's
// InputRefusal: exit status 1.

// The command line itself is wrong (exit status 64).
class UsageError : public Exception {
public:
    using Exception::Exception;
};

// A file could not be read or written (exit status 2): its name, the
// system's reason and the window's code.
class FileFailure : public Exception {
public:
    using Exception::Exception;
};

// The destination, read back, is not what was meant (exit status 2).
class VerifyFailure : public Exception {
public:
    using Exception::Exception;
};

} // namespace ravelpin::cli
