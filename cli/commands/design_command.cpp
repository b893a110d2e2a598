/*
 * Follows a board design's connections from the memory to the microcontroller and, when a wiring
 * file is given as well, lists where the two disagree. WiringOfDesign checks the part options,
 * reads the design and picks the 8-bit or 16-bit result; the type held in that result decides
 * which CompareWithDesign overload fits. Both overloads feed one Differences object, capacity
 * first, then address lines, then data lines, and its count becomes the exit status.
 */
#include "design_command.h"

#include "cli/capacity_name.h"
#include "cli/cli_errors.h"
#include "cli/design/design_file.h"
#include "cli/failure_places.h"
#include "cli/files/source_file.h"
#include "cli/formats/wiring_entries.h"
#include "cli/formats/wiring_file.h"
#include "wiring_options.h"

#include "remap/wiring/capacity_table.h"

namespace ravelpin::cli {

namespace {

// The largest board files run to tens of megabytes.
constexpr size_t kMaxDesignFile = size_t{64} << 20;

// The lines where a wiring file and a design differ, each with the design's
// path.
class Differences {
public:
    // Both options are dereferenced unchecked, so a comparison may start only when --wiring and
    // --from-netlist are both set.
    explicit Differences(const Options& options)
        : fileName_(*options.wiringFile), designName_(*options.fromNetlist)
    {
    }

    void Compare(const std::string& pin, const std::string& inFile, const std::string& inDesign,
                 const std::string& path)
    {
        // Entries are compared as the text that would be printed, so two that read alike count as
        // equal.
        if (inFile == inDesign)
            return;
        ++count_;
        text_ += pin + " : « " + fileName_ + " » dit " + inFile + ", « " + designName_ +
                 " » dit " + inDesign + " (" + path + ")\n";
    }

    // Prints them, says how many, and gives the command's status.
    int Report(const std::function<void(const std::string&)>& notice) const
    {
        // The differing lines go to standard output and the summary to notice, so the list can be
        // redirected without the summary.
        WriteWiringText("-", text_);
        notice(count_ == 0 ? "« " + fileName_ + " » correspond à « " + designName_ + " »"
                           : std::to_string(count_) + " différence(s) entre « " + fileName_ +
                                 " » et « " + designName_ + " »");
        return count_ == 0 ? 0 : 1;
    }

private:
    std::string fileName_;
    std::string designName_;
    std::string text_;
    size_t count_ = 0;
};

} // namespace

DesignOutcome WiringOfDesign(const Options& options)
{
    // Checked before the design is opened, because the part names are dereferenced below and
    // nothing can be followed without both ends.
    if (!options.memory || !options.cpu)
        throw UsageError("--from-netlist : nommez la mémoire (--memory) et le microcontrôleur "
                         "(--cpu), par ex. --memory U2 --cpu U1");
    const std::vector<std::string> memories =
        OptionValue("--memory", [&] { return PinNameList(*options.memory); });
    if (memories.size() > 2)
        throw UsageError("--memory : une mémoire, ou les deux d'une paire (--memory U8,U9)");
    // Only the first memory goes into parts; a pair's second one reaches WordWiringFromDesign
    // through the whole list. Absent CPU pin lists become empty ones.
    const DesignParts parts{memories[0], *options.cpu, options.lines,
                            options.cpuAddress.value_or(std::vector<std::string>()),
                            options.cpuData.value_or(std::vector<std::string>())};
    SourceFile file(*options.fromNetlist, PipesOf(options));
    const Netlist design = NamingInput(file.Name(), [&] {
        return ReadDesign(file.Name(), ReadSmallFile(file, kMaxDesignFile, "un dessin de carte"));
    });
    // Two names mean a 16-bit bus without asking WordWideMemory; a single name is looked up in the
    // design to tell a word-wide chip from an 8-bit one.
    if (memories.size() == 2 || WordWideMemory(design, parts))
        return WordWiringFromDesign(design, parts, memories);
    return WiringFromDesign(design, parts);
}

int CompareWithDesign(const DesignWiring& design, const BoardWiring& file, const Options& options,
                      const std::function<void(const std::string&)>& notice)
{
    Differences differences(options);
    if (file.lines != design.wiring.lines)
        differences.Compare("capacité", CapacityName(file.lines), CapacityName(design.wiring.lines),
                            "broches d'adresse de " + *options.memory);
    // Stops at the smaller capacity, as the larger side's extra lines have no counterpart. With 15
    // lines in the file and 16 in the design, the capacity is reported, then A0 to A14 are
    // compared.
    for (size_t k = 0; k < static_cast<size_t>(std::min(file.lines, design.wiring.lines)); ++k)
        differences.Compare("A" + std::to_string(k), EntryText('A', EntryOf(file, 'A', k)),
                            EntryText('A', EntryOf(design.wiring, 'A', k)),
                            design.paths.address[k]);
    for (size_t j = 0; j < 8; ++j)
        differences.Compare("D" + std::to_string(j), EntryText('D', EntryOf(file, 'D', j)),
                            EntryText('D', EntryOf(design.wiring, 'D', j)), design.paths.data[j]);
    return differences.Report(notice);
}

int CompareWithDesign(const DesignWordWiring& design, const WordWiring& file,
                      const Options& options, const std::function<void(const std::string&)>& notice)
{
    Differences differences(options);
    // The lines here count words of two bytes, hence the extra one for a capacity in bytes: 15
    // lines are 32768 words, or 65536 bytes.
    if (file.lines != design.wiring.lines)
        differences.Compare("capacité", CapacityName(file.lines + 1),
                            CapacityName(design.wiring.lines + 1),
                            "broches d'adresse de " + design.memory);
    const bool pair = design.wiring.chips.size() == 2;
    for (size_t h = 0; h < design.wiring.chips.size(); ++h)
        for (size_t k = 0; k < static_cast<size_t>(std::min(file.lines, design.wiring.lines)); ++k)
            differences.Compare((pair ? (h == 0 ? "[D0-D7] A" : "[D8-D15] A") : "A") +
                                    std::to_string(k),
                                EntryText('A', EntryOf(file.Chip(h), k)),
                                EntryText('A', EntryOf(design.wiring.chips[h], k)),
                                design.paths.address[h][k]);
    for (size_t j = 0; j < 16; ++j)
        differences.Compare("D" + std::to_string(j), EntryText('D', DataEntryOf(file, j)),
                            EntryText('D', DataEntryOf(design.wiring, j)), design.paths.data[j]);
    return differences.Report(notice);
}

} // namespace ravelpin::cli
