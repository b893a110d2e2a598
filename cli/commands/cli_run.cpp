/*
 * Chooses which command the options ask for and returns its exit status. Inference and probe
 * writing end the run early; otherwise a wiring is obtained from the netlist or from the options,
 * together with its text form. That wiring is compared, written out or handed to the 8-bit or
 * 16-bit conversion according to the type the variant holds. Path and bus checks come before the
 * wiring file is written, so a refused command leaves none behind.
 */
#include "cli_run.h"

#include "convert_command.h"
#include "design_command.h"
#include "infer_command.h"
#include "output_checks.h"
#include "probe_command.h"
#include "wiring_options.h"
#include "word_convert_command.h"

#include "cli/cli_errors.h"
#include "cli/formats/wiring_file.h"

#include <type_traits>
#include <variant>

namespace ravelpin::cli {

namespace {

// The options of a 16-bit bus go with its wiring, and only with it.
void CheckBusOptions(const Options& options, const BusWiring& wiring)
{
    // A 16-bit wiring takes these options or does without them; the tests below concern 8-bit
    // wirings only.
    if (std::holds_alternative<WordWiring>(wiring))
        return;
    if (options.pair)
        throw UsageError("--pair : le câblage est celui d'une mémoire de 8 bits ; un bus de 16 "
                         "bits en donne 16 lignes de données (--data, ou « 16 bits » dans le "
                         "fichier de câblage)");
    if (options.byteOrder || options.chipByteOrder)
        throw UsageError("--byte-order et --chip-byte-order rangent les mots d'un bus de 16 "
                         "bits ; le câblage est celui d'une mémoire de 8 bits (un bus de 16 bits "
                         "se donne par --data à 16 lignes, --pair, la référence d'une mémoire de "
                         "16 bits ou un fichier de câblage « 16 bits »)");
}

// --from-netlist with --wiring: the file must describe the same kind of bus.
int CompareWithFile(const DesignOutcome& outcome, const Options& options,
                    const std::function<void(const std::string&)>& notice)
{
    // Reached only when --wiring is given, which is why the messages below can dereference
    // wiringFile.
    const BusWiring file = WiringOfOptions(options);
    if (const auto* eight = std::get_if<DesignWiring>(&outcome)) {
        if (const auto* board = std::get_if<BoardWiring>(&file))
            return CompareWithDesign(*eight, *board, options, notice);
        throw InputRefusal(*options.wiringFile +
                           ": un bus de 16 bits ; le dessin donne une mémoire de 8 bits");
    }
    // The design is known to be 16-bit from here on, so std::get on the outcome cannot throw.
    if (const auto* words = std::get_if<WordWiring>(&file))
        return CompareWithDesign(std::get<DesignWordWiring>(outcome), *words, options, notice);
    throw InputRefusal(*options.wiringFile +
                       ": une mémoire de 8 bits ; le dessin donne un bus de 16 bits");
}

} // namespace

int RunCommand(const Options& options, const std::function<void(const std::string&)>& notice,
               const std::function<void(const std::string&)>& written)
{
    CheckPaths(options);
    if (options.infer)
        return InferCommand(options, notice);
    // A probe needs only the number of address lines, so this returns before any wiring is built.
    if (options.makeProbe) {
        if (!options.lines)
            throw UsageError("--make-probe : précisez la capacité (--capacity)");
        WriteProbe(options, *options.lines);
        return 0;
    }
    BusWiring wiring;
    std::string text; // the wiring file, with the design's paths
    bool partial = false;
    if (options.fromNetlist) {
        DesignOutcome outcome = WiringOfDesign(options);
        // The return type is spelled out because std::visit needs one type for both alternatives;
        // it yields their common base by reference. The reference points into outcome, which must
        // therefore stay alive while findings is used.
        const DesignFindings& findings =
            std::visit([](const auto& design) -> const DesignFindings& { return design; }, outcome);
        // A partial wiring is shown and written, its unknown lines marked,
        // but cannot burn a chip nor stand for the design in a comparison.
        partial = findings.Partial();
        // Refused before anything is written. The sentence about programming a memory is added
        // only when operands, not a comparison, caused the refusal.
        if (partial && (options.wiringFile || !options.operands.empty()))
            throw InputRefusal(findings.UnresolvedText() +
                               (options.wiringFile ? ""
                                                   : "\nun câblage partiel ne peut programmer "
                                                     "une mémoire"));
        if (options.wiringFile)
            return CompareWithFile(outcome, options, notice);
        if (auto* eight = std::get_if<DesignWiring>(&outcome)) {
            // The text is made before the wiring is moved out of the outcome. It carries the
            // design's paths and unknown lines, which the wiring kept afterwards does not hold.
            text = WiringFileText(eight->wiring, {eight->paths.address, eight->paths.data,
                                                  eight->unknownAddress, eight->unknownData});
            wiring = std::move(eight->wiring);
        } else {
            auto& words = std::get<DesignWordWiring>(outcome);
            text = WiringFileText(words.wiring, {words.paths.address, words.paths.data,
                                                 words.unknownAddress, words.unknownData});
            wiring = std::move(words.wiring);
        }
        if (partial)
            notice(findings.UnresolvedText());
    } else {
        wiring = WiringOfOptions(options);
        text = std::visit([](const auto& bus) { return WiringFileText(bus); }, wiring);
    }
    // Runs for wirings from either origin, before the first write.
    CheckBusOptions(options, wiring);
    // With neither --write-wiring nor operands, the text goes to "-", so naming just a wiring
    // shows it.
    if (options.writeWiring || options.operands.empty()) {
        WriteWiringText(options.writeWiring.value_or("-"), text, PipesOf(options));
        // Operands were already refused for a partial wiring, so returning here skips no
        // conversion. Status 3 distinguishes this result from the 0 of a complete wiring.
        if (partial) {
            notice("câblage partiel : les lignes « ? » sont à compléter d'après la carte");
            return 3;
        }
        if (options.operands.empty())
            return 0;
    }
    // Operands are present from here on, and the variant's type alone selects the conversion.
    if (const auto* words = std::get_if<WordWiring>(&wiring))
        return ConvertWordsCommand(options, *words, notice, written);
    return ConvertCommand(options, std::get<BoardWiring>(wiring), notice, written);
}

} // namespace ravelpin::cli
