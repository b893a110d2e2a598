/*
 * Compares the files a command would read with those it would write, and throws on a clash. The
 * options are first turned into two flat lists, inputs and outputs, with the texts the messages
 * need; CheckPaths then works on these lists and on the identities of the two standard streams.
 * Two uses of one standard stream give UsageError, while a file met twice gives InputRefusal.
 * Paths are compared by name and then by SameFile, so two spellings of one path can still be
 * caught.
 */
#include "output_checks.h"

#include "cli/cli_errors.h"

#include "remap/check_texts.h"
#include "remap/exception.h"
#include "remap/files/file_system.h"

#include <optional>
#include <vector>

namespace ravelpin::cli {

namespace {

// A file a command reads, or one it writes with what the messages call it;
// "-" is a standard stream.
struct Input {
    std::string path;
    // With Output::destination, picks kSameFileText for a conversion over its own source; other
    // clashes name the output and the path.
    bool source = false; // a conversion's source
};

struct Output {
    std::string path;
    const char* subject; // "Le fichier de câblage à écrire"
    const char* role;    // "--write-wiring"
    bool destination = false;
};

// With --infer, the operands and the memories of --pair are all read. Otherwise the operands mix
// sources and destinations, and Sources() tells which are read.
std::vector<Input> InputsOf(const Options& options)
{
    std::vector<Input> inputs;
    if (options.infer) {
        for (const std::string& operand : options.operands)
            inputs.push_back({operand, false});
        if (options.pair)
            for (const std::string& memory : *options.pair)
                inputs.push_back({memory, false});
    } else if (!options.operands.empty()) {
        for (const std::string& source : options.Sources())
            inputs.push_back({source, true});
    }
    for (const auto* file : {&options.fromNetlist, &options.wiringFile})
        if (*file)
            inputs.push_back({**file, false});
    return inputs;
}

// Every output, the report or wiring a command prints included.
std::vector<Output> OutputsOf(const Options& options)
{
    std::vector<Output> outputs;
    // A netlist together with a wiring file means a comparison, which prints its result and has no
    // destination.
    const bool compares = options.fromNetlist && options.wiringFile;
    const bool probeOnly = options.makeProbe && !options.infer;
    if (options.infer)
        // An undecided wiring is printed even when --write-wiring is given.
        outputs.push_back({"-", "Le rapport", "le rapport de --infer"});
    else if (compares)
        outputs.push_back({"-", "La comparaison", "la comparaison des câblages"});
    else if (!probeOnly && !options.writeWiring && options.operands.empty())
        outputs.push_back({"-", "Le câblage", "le câblage affiché"});
    // With --infer and --write-wiring -, the report already stands for standard output; listing
    // the wiring too would make CheckPaths count two outputs there and refuse.
    if (options.writeWiring && !(options.infer && *options.writeWiring == "-"))
        outputs.push_back(
            {*options.writeWiring, "Le fichier de câblage à écrire", "--write-wiring"});
    if (options.makeProbe)
        outputs.push_back({*options.makeProbe, "L'image sonde à écrire", "--make-probe"});
    if (!options.infer && !compares && !options.operands.empty()) {
        const auto destinations = options.Destinations();
        if (destinations.size() == 2) {
            outputs.push_back({destinations[0], "Le fichier de la mémoire D0-D7",
                               "la mémoire D0-D7", true});
            outputs.push_back({destinations[1], "Le fichier de la mémoire D8-D15",
                               "la mémoire D8-D15", true});
        } else {
            outputs.push_back(
                {destinations[0], "Le fichier de destination", "la destination", true});
        }
    }
    return outputs;
}

bool Same(const std::string& first, const std::string& second)
{
    // Two "-" are not a file met twice: CheckPaths handles the standard streams apart. Equal names
    // match whatever SameFile finds.
    return first != "-" && second != "-" && (first == second || SameFile(first, second));
}

// An output on the file standard output already is counts as standard
// output.
bool OnStandardOutput(const Output& output, const std::optional<FileIdentity>& standardOutput)
{
    // Without the test on standardOutput, two empty identities would compare equal, and an output
    // with no identity would pass for standard output.
    return output.path == "-" || (standardOutput && IdentityOf(output.path) == standardOutput);
}

} // namespace

void CheckPaths(const Options& options)
{
    const std::vector<Input> inputs = InputsOf(options);
    const std::vector<Output> outputs = OutputsOf(options);

    const auto standardOutput = IdentityOf(StandardStream::Output);
    const Output* streamed = nullptr;
    for (const Output& output : outputs)
        if (OnStandardOutput(output, standardOutput)) {
            if (streamed)
                throw UsageError(std::string("une seule sortie peut aller vers la sortie "
                                             "standard : ") +
                                 streamed->role + " et " + output.role);
            streamed = &output;
        }

    bool readsStandardInput = false;
    for (const Input& input : inputs) {
        // Tested before the flag is raised, so the first "-" passes and the second is refused.
        if (readsStandardInput && input.path == "-")
            throw UsageError("l'entrée standard ne peut donner qu'un des fichiers lus");
        readsStandardInput = readsStandardInput || input.path == "-";
    }
    const auto standardInput = IdentityOf(StandardStream::Input);
    for (size_t n = 0; n < outputs.size(); ++n) {
        const Output& output = outputs[n];
        for (const Input& input : inputs)
            if (Same(output.path, input.path))
                throw InputRefusal(output.destination && input.source
                                       ? std::string(kSameFileText)
                                       : std::string(output.subject) + " est identique à « " +
                                             input.path + " »");
        // Redirected input is just "-" in the list, so its identity is what catches "< rom.bin"
        // with rom.bin as an output. A terminal may be read and written at once, hence the test
        // for a regular file.
        if (readsStandardInput && standardInput && standardInput->regular && output.path != "-" &&
            IdentityOf(output.path) == standardInput)
            throw InputRefusal(std::string(output.subject) +
                               " est le fichier lu sur l'entrée standard");
        // The same clash with both streams redirected to one file, where neither side has a path
        // to compare.
        if (output.path == "-" && readsStandardInput && standardInput && standardOutput &&
            standardInput->regular && standardInput == standardOutput)
            throw InputRefusal("la sortie standard est le fichier lu sur l'entrée standard");
        // m stays below n, so a pair is compared once; the message names the earlier output by its
        // subject and the later by its path.
        for (size_t m = 0; m < n; ++m)
            if (Same(outputs[m].path, output.path))
                throw InputRefusal(std::string(outputs[m].subject) + " est identique à « " +
                                   output.path + " »");
    }
}

} // namespace ravelpin::cli
