#pragma once

#include "named_pipes.h"

#include "remap/records/byte_stream.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace ravelpin::cli {

// A file read from its start in pieces, or standard input for "-". Nothing is
// mapped, so a file that shrinks or fails while it is read gives an error,
// never a crash. Every failure throws FileFailure naming the file.
class SourceFile : public ByteSource {
public:
    // Opens path, named name in messages when one is given. A folder is
    // refused as the system refuses to read one, and a pipe named by a path
    // as not a file unless pipes are allowed; only such a pipe's open waits.
    explicit SourceFile(const std::string& path, NamedPipes pipes = NamedPipes::Refused,
                        const std::string& name = {});
    ~SourceFile() override;
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    // How the file is named in messages: its path, or "entrée standard".
    const std::string& Name() const override { return name_; }

    // The size a regular file had when opened; 0 for a stream.
    int64_t Size() const { return regular_ ? size_ : 0; }

    // Fills bytes as far as the file goes; returns how many were read.
    size_t Read(std::span<uint8_t> bytes) override;

    // Throws when a regular file changed size or date while it was read.
    void CheckUnchanged() const override;

private:
    intptr_t file_ = -1; // a descriptor, or on Windows a handle
    bool owned_ = false; // standard input stays open
    std::string name_;
    bool regular_ = false;
    int64_t size_ = 0;
    int64_t modified_ = 0; // nanoseconds
};

// The whole of a file meant to be small, read a piece at a time. Past limit
// bytes it is refused (InputRefusal) as "plus de <limit> octets : ce n'est
// pas <kind>", without reading further.
std::string ReadSmallFile(SourceFile& file, size_t limit, const std::string& kind);

} // namespace ravelpin::cli
