#pragma once

#include "remap/exception.h"

namespace ravelpin::cli {

// The inputs are refused: a wiring, a record, a size (exit status 1).
class CheckFailure : public Exception {
public:
    using Exception::Exception;
};

// The command line itself is wrong (exit status 64).
class UsageError : public Exception {
public:
    using Exception::Exception;
};

// A file could not be read or written (exit status 2): its path and the
// text of the I/O message table.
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
