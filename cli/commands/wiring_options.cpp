#include "wiring_options.h"

#include "cli/cli_errors.h"
#include "cli/failure_places.h"
#include "cli/files/destination_file.h"
#include "cli/files/source_file.h"
#include "cli/formats/wiring_entries.h"
#include "cli/formats/wiring_file.h"

#include "remap/wiring/line_weights.h"

namespace ravelpin::cli {

namespace {

// A wiring file is a few hundred bytes; anything this long is not one.
constexpr size_t kMaxWiringFile = size_t{1} << 20;

BoardWiring WiringFromOptions(const Options& options)
{
    if (!options.lines)
        throw UsageError("précisez la capacité (--capacity) ou un fichier de câblage (--wiring)");
    const int lines = *options.lines;
    BoardWiring wiring = IdentityWiring(lines);
    if (options.address) {
        const std::vector<LineEntry>& address = *options.address;
        if (address.size() < static_cast<size_t>(lines) ||
            address.size() > static_cast<size_t>(kMaxAddressLines))
            throw UsageError("--address : " + std::to_string(address.size()) + " lignes pour " +
                             std::to_string(lines) + " broches (A0 à A" +
                             std::to_string(lines - 1) + ")");
        wiring.address.resize(address.size());
        for (size_t k = 0; k < address.size(); ++k)
            SetEntry(wiring, 'A', k, address[k]);
    }
    if (options.data) {
        const std::vector<LineEntry>& data = *options.data;
        if (data.size() != wiring.data.size())
            throw UsageError("--data : " + std::to_string(data.size()) +
                             " broches pour les 8 lignes D0 à D7");
        for (size_t j = 0; j < data.size(); ++j)
            SetEntry(wiring, 'D', j, data[j]);
    }
    return wiring;
}

} // namespace

BoardWiring WiringOfOptions(const Options& options)
{
    if (!options.wiringFile)
        return WiringFromOptions(options);
    SourceFile file(*options.wiringFile, PipesOf(options));
    return NamingInput(file.Name(), [&] {
        return ReadWiringFile(ReadSmallFile(file, kMaxWiringFile, "un fichier de câblage"));
    });
}

void WriteWiringText(const std::string& path, const std::string& text, NamedPipes pipes)
{
    DestinationFile file(path, pipes);
    file.Write(text);
    file.Finish();
    file.Commit();
}

} // namespace ravelpin::cli
