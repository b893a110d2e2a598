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

} // namespace

DesignWiring WiringOfDesign(const Options& options)
{
    if (!options.memory || !options.cpu)
        throw UsageError("--from-netlist : nommez la mémoire (--memory) et le microcontrôleur "
                         "(--cpu), par ex. --memory U2 --cpu U1");
    const DesignParts parts{*options.memory, *options.cpu, options.lines,
                            options.cpuAddress.value_or(std::vector<std::string>()),
                            options.cpuData.value_or(std::vector<std::string>())};
    SourceFile file(*options.fromNetlist, PipesOf(options));
    const Netlist design = NamingInput(file.Name(), [&] {
        return ReadDesign(file.Name(), ReadSmallFile(file, kMaxDesignFile, "un dessin de carte"));
    });
    return WiringFromDesign(design, parts);
}

int CompareWithDesign(const DesignWiring& design, const BoardWiring& file, const Options& options,
                      const std::function<void(const std::string&)>& notice)
{
    const std::string& fileName = *options.wiringFile;
    const std::string& designName = *options.fromNetlist;
    std::string differences;
    size_t count = 0;
    const auto compare = [&](const std::string& pin, const std::string& inFile,
                             const std::string& inDesign, const std::string& path) {
        if (inFile == inDesign)
            return;
        ++count;
        differences += pin + " : « " + fileName + " » dit " + inFile + ", « " + designName +
                       " » dit " + inDesign + " (" + path + ")\n";
    };
    if (file.lines != design.wiring.lines)
        compare("capacité", CapacityName(file.lines), CapacityName(design.wiring.lines),
                "broches d'adresse de " + *options.memory);
    for (size_t k = 0; k < static_cast<size_t>(std::min(file.lines, design.wiring.lines)); ++k)
        compare("A" + std::to_string(k), EntryText('A', EntryOf(file, 'A', k)),
                EntryText('A', EntryOf(design.wiring, 'A', k)), design.paths.address[k]);
    for (size_t j = 0; j < 8; ++j)
        compare("D" + std::to_string(j), EntryText('D', EntryOf(file, 'D', j)),
                EntryText('D', EntryOf(design.wiring, 'D', j)), design.paths.data[j]);
    WriteWiringText("-", differences);
    notice(count == 0 ? "« " + fileName + " » correspond à « " + designName + " »"
                      : std::to_string(count) + " différence(s) entre « " + fileName + " » et « " +
                            designName + " »");
    return count == 0 ? 0 : 1;
}

} // namespace ravelpin::cli
