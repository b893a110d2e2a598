#pragma once

namespace ravelpin {

// What a path must name for a run to open it. Either way opening never
// waits: a pipe, a socket or anything else that is not a file is refused
// (code 5) instead of blocking the window.
enum class OpenAs {
    // A file the user named: links followed, a regular file or a device.
    UserFile,
    // The run's own intermediate file: never through a link, and only a
    // regular file of this user's, which the run creates or empties itself.
    Intermediate,
};

} // namespace ravelpin
