/*
 * Refuses commands whose outputs would overwrite their inputs or each other, then writes wiring
 * texts and images. The path check works on the options alone, so it can run before any output is
 * opened. A wiring text is committed here, whereas an image goes to a destination that the caller
 * opened and must complete.
 */
#include "command_outputs.h"

#include "remap/check_texts.h"
#include "remap/exception.h"
#include "remap/file_system.h"

#include <optional>
#include <utility>

namespace ravelpin::cli {

namespace {

// "-" never equals anything, itself included, so reading and writing through it is accepted.
bool Same(const std::string& first, const std::string& second)
{
    return first != "-" && second != "-" && (first == second || SameFile(first, second));
}

} // namespace

void CheckPaths(const Options& options)
{
    const auto& operands = options.operands;
    if (operands.size() == 2 && Same(operands[1], operands[0]))
        throw InputRefusal(kSameFileText);
    const std::pair<const std::optional<std::string>*, const char*> outputs[] = {
        {&options.writeWiring, "Le fichier de câblage à écrire"},
        {&options.makeProbe, "L'image sonde à écrire"}};
    // Each output is compared with both operands, source and destination alike.
    for (const auto& [output, label] : outputs)
        if (*output)
            for (const auto& operand : operands)
                if (Same(**output, operand))
                    throw InputRefusal(std::string(label) + " est identique à « " + operand + " »");
    if (options.writeWiring && options.makeProbe && Same(*options.writeWiring, *options.makeProbe))
        throw InputRefusal("Le fichier de câblage et l'image sonde à écrire sont identiques");
    if (options.wiringFile && operands.size() == 2 && Same(operands[1], *options.wiringFile))
        throw InputRefusal("Le fichier de destination est identique au fichier de câblage");
}

void WriteWiringText(const std::string& path, const std::string& text)
{
    DestinationFile file(path);
    file.Write(text);
    // Finish() comes before Commit(), so a failure thrown while finishing leaves the file
    // uncommitted.
    file.Finish();
    file.Commit();
}

void WriteImage(DestinationFile& out, const ImagePieces& image, const OutputFormat& format)
{
    // Both branches pass their output on as it is produced, without building the whole file in
    // memory.
    if (format.format == Format::Binary)
        ForEachPiece(image, [&](size_t, std::span<const uint8_t> bytes) { out.Write(bytes); });
    else
        EncodeRecords(image, format, [&](std::string_view text) { out.Write(text); });
}

} // namespace ravelpin::cli
