#include "infer_command.h"

#include "cli/cli_errors.h"
#include "cli/files/source_file.h"
#include "cli/formats/wiring_file.h"
#include "inference_report.h"
#include "probe_command.h"
#include "wiring_options.h"

#include "remap/files/file_system.h"
#include "remap/infer/wiring_inference.h"
#include "remap/records/image_loader.h"
#include "remap/wiring/capacity_table.h"
#include "remap/wiring/line_weights.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace ravelpin::cli {

namespace {

// A bare binary's size names its capacity; otherwise -c must.
int InferenceLines(const Options& options, const std::string& image)
{
    if (options.lines)
        return *options.lines;
    std::error_code error;
    const auto size = std::filesystem::file_size(image, error);
    if (const auto lines = LinesForSize(size); lines && !error)
        return *lines;
    throw UsageError("précisez la capacité (--capacity) : la taille de « " + image +
                     " » ne la donne pas");
}

// The share of bytes explained, "99,8 %", rounded down: a share short of
// all is never shown as 100,0 %.
std::string Share(size_t explained, size_t all)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%",
                  static_cast<double>(explained * 1000 / all) / 10.0);
    std::string share = text;
    std::replace(share.begin(), share.end(), '.', ',');
    return share;
}

} // namespace

int InferCommand(const Options& options, const std::function<void(const std::string&)>& notice)
{
    // The reverse-engineer holds the dump first and the image it should give.
    const std::string& image = options.operands.at(options.descramble ? 1 : 0);
    const std::string& readBack = options.operands.at(options.descramble ? 0 : 1);
    if (image == readBack || SameFile(image, readBack))
        throw InputRefusal("« " + image + " » et « " + readBack +
                           " » sont un seul fichier : l'image et la relecture doivent être "
                           "deux fichiers");
    // A firmware shorter than the chip is filled as a conversion fills it;
    // a read-back is the whole chip, or it is not a read-back.
    const LoadRules rules{InferenceLines(options, image), options.fill, options.strict, false,
                          options.inputFormat};
    LoadRules readBackRules = rules;
    readBackRules.strict = true;
    if (options.makeProbe)
        WriteProbe(options, rules.lines);
    SourceFile imageFile(image, PipesOf(options));
    const LoadedImage seen = LoadImage(imageFile, rules, notice);
    SourceFile readBackFile(readBack, PipesOf(options));
    const LoadedImage burnt = LoadImage(readBackFile, readBackRules, notice);
    const InferredWiring found = InferWiring(seen.bytes.Bytes(), burnt.bytes.Bytes());

    const size_t all = burnt.bytes.Bytes().size();
    if (!found.ExplainsReadBack())
        throw InputRefusal("aucun câblage n'explique « " + readBack + " » : le meilleur laisse " +
                           std::to_string(found.faults.flipped) + " octets sur " +
                           std::to_string(all) + " inexpliqués (" +
                           Share(all - found.faults.flipped, all) +
                           " expliqués), trop pour décider chaque ligne" +
                           StillPinsNote(found));
    const std::string report = InferenceReport(found);
    const std::string doubt = DoubtSummary(found);
    if (!found.Decided()) {
        // Shown for the user to read, never left where a build would take it
        // for a wiring.
        WriteWiringText("-", report);
        notice(options.writeWiring ? doubt + " ; « " + *options.writeWiring + " » n'est pas écrit"
                                   : doubt);
        return 1;
    }
    WriteWiringText(options.writeWiring.value_or("-"), report, PipesOf(options));
    if (doubt.empty())
        return 0;
    notice(doubt);
    return 3;
}

} // namespace ravelpin::cli
