#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ravelpin::cli {

// The whole content of a file, or of standard input for "-". Throws
// CheckFailure when the file does not exist or is a folder, FileFailure when
// it cannot be read.
std::vector<uint8_t> ReadWholeFile(const std::string& path);

// Writes bytes to standard output for "-"; otherwise to a temporary file in
// the destination's folder that replaces the destination (the file a link
// points to) only once complete. A failure leaves any old destination as it
// was. Throws FileFailure.
void WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

} // namespace ravelpin::cli
