#pragma once

namespace ravelpin::cli {

// Whether a pipe named by a path (a FIFO) is read or written. Opening one
// waits for the program at its other end, so it is done only when the user
// asks for it (--allow-pipes); "-" is always a stream.
enum class NamedPipes { Refused, Allowed };

} // namespace ravelpin::cli
