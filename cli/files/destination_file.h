#pragma once

#include "direct_write.h"
#include "interrupt_cleanup.h"
#include "named_pipes.h"

#include "remap/records/byte_stream.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace ravelpin::cli {

// True for "-" and for an existing device, pipe or socket: these take the
// bytes as they come and cannot be read back.
bool IsStream(const std::string& path);

// Where a command writes. A stream is written in place. Any other path gets
// a temporary file in the folder of the file it names (through links, even
// a dangling one, as cp writes), which replaces that file only in Commit(),
// complete and synced; until then a failure, the object's end or an
// interrupting signal removes the temporary and leaves the old file as it
// was. Every failure throws FileFailure naming the path.
class DestinationFile : public ByteSink {
public:
    // A pipe named by a path is refused as not a file unless pipes are
    // allowed; only such a pipe's open waits.
    explicit DestinationFile(const std::string& path, NamedPipes pipes = NamedPipes::Refused);
    ~DestinationFile() override;
    DestinationFile(const DestinationFile&) = delete;
    DestinationFile& operator=(const DestinationFile&) = delete;

    using ByteSink::Write;
    void Write(std::span<const uint8_t> bytes) override;

    // Syncs and closes what was written; a temporary can then be read back.
    void Finish();

    // A path that opens the temporary file, empty for a stream.
    const std::string& TemporaryPath() const { return temporary_; }

    // Renames the finished temporary over the destination and syncs its
    // folder.
    void Commit();

private:
    std::string name_;      // as the user wrote it
    std::string target_;    // the file replaced, links followed
    std::string temporary_; // beside the target
    intptr_t file_ = -1;    // a descriptor, or on Windows a handle
    bool unnamed_ = false;  // the temporary has no name until Commit()
    // What writing the temporary past the cache needs, where the system can.
    DirectAlignment direct_;
    std::unique_ptr<InterruptCleanup> cleanup_;
};

} // namespace ravelpin::cli
