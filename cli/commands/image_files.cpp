/*
 * Loads conversion sources, checks written images and words their checksum lines. For --verify the
 * order matters: CheckVerifiable refuses unsuitable destinations before any work, ReadBack loads
 * the finished temporary, and ExpectSame compares bytes before the temporary takes the
 * destination's place.
 */
#include "image_files.h"

#include "cli/cli_errors.h"
#include "cli/files/destination_file.h"
#include "cli/files/source_file.h"
#include "wiring_options.h"

#include "remap/records/hex_text.h"

#include <algorithm>
#include <cstdio>

namespace ravelpin::cli {

void CheckVerifiable(const Options& options)
{
    if (!options.verify)
        return;
    // A single stream among several destinations is enough to refuse the command.
    for (const std::string& destination : options.Destinations())
        if (IsStream(destination))
            throw UsageError("--verify relit la destination : ce doit être un fichier ordinaire");
}

LoadedImage LoadSource(SourceFile& file, const LoadRules& rules,
                       const std::function<void(const std::string&)>& notice)
{
    try {
        return LoadImage(file, rules, notice);
    } catch (const EmptySource& refusal) {
        throw InputRefusal(refusal.Message() +
                           " ; --allow-empty accepte une image vide, entièrement remplie de " +
                           ByteText(rules.fill));
    }
}

ImageBuffer ReadBack(const std::string& temporary, const std::string& destination,
                     LoadRules rules, Format format)
{
    // rules is a copy, so the caller's stay as they were. The format is replaced because the
    // source may have been in another one, and allowEmpty keeps a blank output from being refused
    // as an empty source.
    rules.strict = true;
    rules.allowEmpty = true;
    rules.format = format;
    SourceFile file(temporary, NamedPipes::Refused, destination);
    try {
        return LoadImage(file, rules, [](const std::string&) {}).bytes;
    } catch (const InputRefusal& failure) {
        throw VerifyFailure(destination +
                            ": vérification : l'écrit relu est illisible : " + failure.Message());
    }
}

void ExpectSame(const std::string& destination, std::span<const uint8_t> readBack,
                std::span<const uint8_t> meant)
{
    // meant must be at least as long as readBack: this form of std::mismatch checks only the first
    // range's end.
    const auto [differs, _] = std::mismatch(readBack.begin(), readBack.end(), meant.begin());
    if (differs == readBack.end())
        return;
    // The images start at address 0, so the index is the address to report.
    const auto at = static_cast<size_t>(differs - readBack.begin());
    throw VerifyFailure(destination + ": vérification : elle diffère à l'adresse " +
                        AddressText(at) + " : " + ByteText(readBack[at]) + " relu au lieu de " +
                        ByteText(meant[at]) + " ; l'ancienne destination est conservée");
}

std::string SumFileName(const std::string& path, bool source)
{
    if (path == "-")
        return source ? "(entrée standard)" : "(sortie standard)";
    return path;
}

std::string SumLine(const ImageSums& sums, const std::string& what, const std::string& file)
{
    // With four sum digits the text takes 31 characters and the terminator, within the 48.
    char figures[48];
    std::snprintf(figures, sizeof figures, "somme 0x%04X  CRC-32 %08x  ", sums.byteSum,
                  sums.crc32);
    return figures + what + "  " + file + "\n";
}

std::string WordSumLine(const ImageSums& sums, uint16_t wordSum, const std::string& what,
                        const std::string& file)
{
    char figures[80];
    std::snprintf(figures, sizeof figures,
                  "somme des octets 0x%04X  somme des mots 0x%04X  CRC-32 %08x  ", sums.byteSum,
                  wordSum, sums.crc32);
    return figures + what + "  " + file + "\n";
}

void ShowSums(const std::string& lines, bool imageOnStandardOutput,
              const std::function<void(const std::string&)>& notice, NamedPipes pipes)
{
    if (!imageOnStandardOutput) {
        WriteWiringText("-", lines, pipes);
        return;
    }
    // Every line must end in a newline, as SumLine and WordSumLine make them. Without one, find
    // gives npos, and adding 1 would wrap start to 0 and begin again. The newline itself is not
    // passed on.
    for (size_t start = 0; start < lines.size();) {
        const size_t end = lines.find('\n', start);
        notice(lines.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace ravelpin::cli
