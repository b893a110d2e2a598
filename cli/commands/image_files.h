#pragma once

#include "cli/cli_options.h"
#include "cli/files/named_pipes.h"

#include "remap/image/image_buffer.h"
#include "remap/image/image_sums.h"
#include "remap/records/image_loader.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace ravelpin::cli {

class SourceFile;

// Refuses --verify when a destination cannot be read back: a stream or a
// device. Throws UsageError.
void CheckVerifiable(const Options& options);

// The image a conversion's source holds, as LoadImage reads it; an empty
// source is refused with the option that would take it.
LoadedImage LoadSource(SourceFile& file, const LoadRules& rules,
                       const std::function<void(const std::string&)>& notice);

// A finished temporary read back as the format it was written in, the rules
// made strict. Throws VerifyFailure naming the destination when it cannot be
// read.
ImageBuffer ReadBack(const std::string& temporary, const std::string& destination,
                     LoadRules rules, Format format);

// Throws VerifyFailure naming the destination and the first address where
// what was read back differs from what was meant.
void ExpectSame(const std::string& destination, std::span<const uint8_t> readBack,
                std::span<const uint8_t> meant);

// A file's name in a line of sums; the standard streams by what they are.
std::string SumFileName(const std::string& path, bool source);

// One line of sums: "somme 0x3F2A  CRC-32 1a2b3c4d  mémoire à programmer
// chip.bin", and for a word-wide memory its word sum too ("somme des octets
// 0x3F2A  somme des mots 0x1234  CRC-32 ...").
std::string SumLine(const ImageSums& sums, const std::string& what, const std::string& file);
std::string WordSumLine(const ImageSums& sums, uint16_t wordSum, const std::string& what,
                        const std::string& file);

// Shows lines of sums on standard output, or as notices when the image
// itself goes there.
void ShowSums(const std::string& lines, bool imageOnStandardOutput,
              const std::function<void(const std::string&)>& notice, NamedPipes pipes);

} // namespace ravelpin::cli
