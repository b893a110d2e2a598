/*
 * Turns the command's options into a board wiring, read from a wiring file when one is named and
 * otherwise built from the capacity and the two line lists. A wiring built from options starts as
 * the identity, so a list left out leaves that default, and a list given replaces its entries.
 * List lengths are checked before an entry of that list is set. The remaining functions check the
 * options of a 16-bit bus, phrase refusals and write a wiring's text.
 */
#include "wiring_options.h"

#include "cli/cli_errors.h"
#include "cli/failure_places.h"
#include "cli/files/destination_file.h"
#include "cli/files/source_file.h"
#include "cli/formats/wiring_entries.h"
#include "cli/formats/wiring_file.h"

#include "remap/wiring/capacity_table.h"
#include "remap/wiring/line_weights.h"

namespace ravelpin::cli {

namespace {

// A wiring file is a few hundred bytes; anything this long is not one.
constexpr size_t kMaxWiringFile = size_t{1} << 20;

// Both builders call this first, since they dereference options.lines.
void RequireCapacity(const Options& options)
{
    if (!options.lines)
        throw UsageError("précisez la capacité (--capacity) ou un fichier de câblage (--wiring)");
}

// A 16-bit bus: --capacity names each memory of a pair, or the word-wide
// part, whose address pins count words.
WordWiring WordWiringFromOptions(const Options& options)
{
    RequireCapacity(options);
    CheckBusPart(options);
    // The wiring's lines count words. A memory of a pair holds one byte per word, so its address
    // pins are the word's; a word-wide part's capacity counts bytes, twice the words, hence one
    // line less: 512 bytes give 9 - 1 = 8 lines, or 256 words.
    const int lines = options.pair ? *options.lines : *options.lines - 1;
    if (lines < kMinAddressLines)
        throw UsageError("--capacity : une mémoire de 16 bits a au moins 256 mots (512o)");
    WordWiring wiring = IdentityWordWiring(lines);
    if (options.address) {
        const std::vector<LineEntry>& address = *options.address;
        // The list must match the pins exactly here, unlike on an 8-bit bus, where it may be
        // longer.
        if (address.size() != static_cast<size_t>(lines))
            throw UsageError("--address : " + std::to_string(address.size()) + " lignes pour " +
                             std::to_string(lines) + " broches (A0 à A" +
                             std::to_string(lines - 1) + ")");
        for (size_t k = 0; k < address.size(); ++k) {
            if (address[k].bank)
                throw UsageError("--address : les bits de page (B0, B1...) ne vont encore qu'aux "
                                 "mémoires de 8 bits");
            SetEntry(wiring.chips[0], k, address[k]);
        }
    }
    if (options.data) {
        const std::vector<LineEntry>& data = *options.data;
        if (data.size() != wiring.data.size())
            throw UsageError("--data : " + std::to_string(data.size()) +
                             " broches pour les 16 lignes D0 à D15 d'un bus de 16 bits");
        for (size_t j = 0; j < data.size(); ++j)
            SetDataEntry(wiring, j, data[j]);
    }
    return wiring;
}

BoardWiring WiringFromOptions(const Options& options)
{
    RequireCapacity(options);
    const int lines = *options.lines;
    BoardWiring wiring = IdentityWiring(lines);
    if (options.address) {
        const std::vector<LineEntry>& address = *options.address;
        // More entries than pins are accepted, up to kMaxAddressLines, and wiring.address grows to
        // hold them; fewer would leave a pin undescribed.
        if (address.size() < static_cast<size_t>(lines) ||
            address.size() > static_cast<size_t>(kMaxAddressLines))
            throw UsageError("--address : " + std::to_string(address.size()) + " lignes pour " +
                             std::to_string(lines) + " broches (A0 à A" +
                             std::to_string(lines - 1) + ")");
        wiring.address.resize(address.size());
        // The entries are gathered with their index and passed in one call, so SetAddressEntries
        // sees the whole list.
        std::vector<std::pair<size_t, LineEntry>> entries;
        for (size_t k = 0; k < address.size(); ++k)
            entries.emplace_back(k, address[k]);
        SetAddressEntries(wiring, entries);
    }
    if (options.data) {
        const std::vector<LineEntry>& data = *options.data;
        if (data.size() != wiring.data.size())
            throw UsageError("--data : " + std::to_string(data.size()) +
                             " broches pour les 8 lignes D0 à D7 (ou 16 pour un bus de 16 bits)");
        for (size_t j = 0; j < data.size(); ++j) {
            // j is the bus line and data[j].line the memory's pin. The pin is tested before
            // SetEntry, so a number from a 16-bit bus is refused with its name.
            if (data[j].line >= 8)
                throw UsageError("--data : D" + std::to_string(data[j].line) +
                                 " : une mémoire de 8 bits n'a que les broches D0 à D7");
            SetEntry(wiring, 'D', j, data[j]);
        }
    }
    return wiring;
}

} // namespace

InputRefusal WiringRefusal(const Options& options, const std::string& refusal)
{
    // The netlist is named when both are set; with neither, the wiring came from the options and
    // the text goes out bare.
    const auto& origin = options.fromNetlist ? options.fromNetlist : options.wiringFile;
    return InputRefusal(origin ? *origin + ": " + refusal : refusal);
}

ByteOrder ImageByteOrder(const Options& options)
{
    if (!options.byteOrder)
        throw UsageError("un bus de 16 bits lit l'image par mots : précisez l'ordre de leurs "
                         "octets dans l'image, --byte-order big (octet de poids fort d'abord, "
                         "68000) ou little (octet de poids faible d'abord, 8086)");
    return *options.byteOrder;
}

void CheckBusPart(const Options& options)
{
    // A width that is neither 8 nor 16 passes both tests, with or without --pair.
    if (options.capacityWidth == 8 && !options.pair)
        throw UsageError("--capacity nomme une mémoire de 8 bits : --pair BASSE HAUTE pour deux "
                         "mémoires de 8 bits sur un bus de 16 bits");
    if (options.capacityWidth == 16 && options.pair)
        throw UsageError("--pair réunit deux mémoires de 8 bits ; --capacity nomme une mémoire "
                         "de 16 bits");
}

BusWiring WiringOfOptions(const Options& options)
{
    // A wiring file settles the whole wiring; the capacity and the lists are not looked at here.
    if (!options.wiringFile) {
        if (options.Words())
            return WordWiringFromOptions(options);
        return WiringFromOptions(options);
    }
    SourceFile file(*options.wiringFile, PipesOf(options));
    // Reading and parsing both run inside NamingInput, so a refusal from either can carry the
    // file's name.
    return NamingInput(file.Name(), [&] {
        return ReadWiringFile(ReadSmallFile(file, kMaxWiringFile, "un fichier de câblage"));
    });
}

void WriteWiringText(const std::string& path, const std::string& text, NamedPipes pipes)
{
    // Commit comes last: a throw from the steps before it leaves what the path held.
    DestinationFile file(path, pipes);
    file.Write(text);
    file.Finish();
    file.Commit();
}

} // namespace ravelpin::cli
