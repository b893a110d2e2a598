#include "cli_run.h"

#include "convert_command.h"
#include "design_command.h"
#include "infer_command.h"
#include "output_checks.h"
#include "probe_command.h"
#include "wiring_options.h"

#include "cli/cli_errors.h"
#include "cli/formats/wiring_file.h"

namespace ravelpin::cli {

int RunCommand(const Options& options, const std::function<void(const std::string&)>& notice,
               const std::function<void(const std::string&)>& written)
{
    CheckPaths(options);
    if (options.infer)
        return InferCommand(options, notice);
    if (options.makeProbe) {
        if (!options.lines)
            throw UsageError("--make-probe : précisez la capacité (--capacity)");
        WriteProbe(options, *options.lines);
        return 0;
    }
    BoardWiring wiring;
    WiringNotes notes;
    bool partial = false;
    if (options.fromNetlist) {
        DesignWiring design = WiringOfDesign(options);
        // A partial wiring is shown and written, its unknown lines marked,
        // but cannot burn a chip nor stand for the design in a comparison.
        partial = design.Partial();
        if (partial && (options.wiringFile || !options.operands.empty()))
            throw InputRefusal(design.UnresolvedText() +
                               (options.wiringFile ? ""
                                                   : "\nun câblage partiel ne peut programmer "
                                                     "une mémoire"));
        if (options.wiringFile)
            return CompareWithDesign(design, WiringOfOptions(options), options, notice);
        wiring = std::move(design.wiring);
        notes = {std::move(design.paths.address), std::move(design.paths.data),
                 design.unknownAddress, design.unknownData};
        if (partial)
            notice(design.UnresolvedText());
    } else {
        wiring = WiringOfOptions(options);
    }
    if (options.writeWiring || options.operands.empty()) {
        WriteWiringText(options.writeWiring.value_or("-"), WiringFileText(wiring, notes),
                        PipesOf(options));
        if (partial) {
            notice("câblage partiel : les lignes « ? » sont à compléter d'après la carte");
            return 3;
        }
        if (options.operands.empty())
            return 0;
    }
    return ConvertCommand(options, wiring, notice, written);
}

} // namespace ravelpin::cli
