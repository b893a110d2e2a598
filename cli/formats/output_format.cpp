/*
 * Settles which image format a command reads or writes, and writes images out. One table serves
 * both option names and file extensions. ChooseOutputFormat starts from it and, for S-records,
 * also fixes the address width, which EncodeRecords and WriteImage then use as given.
 */
#include "output_format.h"

#include "cli/cli_errors.h"
#include "text_case.h"

#include "remap/records/intel_hex.h"
#include "remap/records/s_records.h"

#include <map>

namespace ravelpin::cli {

namespace {

// Format names, and the extensions that name the same formats.
const std::map<std::string, OutputFormat>& Names()
{
    // A 0 for S-records leaves the address width to ChooseOutputFormat; s19, s28 and s37 pin it.
    // Being static, the table outlives each call, so the reference Named returns stays valid.
    static const std::map<std::string, OutputFormat> names{
        {"binary", {Format::Binary, 0}}, {"bin", {Format::Binary, 0}},
        {"ihex", {Format::IntelHex, 0}}, {"hex", {Format::IntelHex, 0}},
        {"ihx", {Format::IntelHex, 0}},  {"srec", {Format::SRecord, 0}},
        {"mot", {Format::SRecord, 0}},   {"s19", {Format::SRecord, 2}},
        {"s28", {Format::SRecord, 3}},   {"s37", {Format::SRecord, 4}},
    };
    return names;
}

const OutputFormat& Named(const std::string& name)
{
    const auto found = Names().find(Lower(name));
    if (found == Names().end())
        throw UsageError("format inconnu « " + name + " » : binary, ihex, srec, s19, s28 ou s37");
    return found->second;
}

} // namespace

Format InputFormat(const std::string& name)
{
    return Named(name).format;
}

OutputFormat ChooseOutputFormat(const std::optional<std::string>& name,
                                const std::string& destination, int lines)
{
    OutputFormat format;
    if (name) {
        format = Named(*name);
    } else {
        const auto dot = destination.find_last_of('.');
        const auto slash = destination.find_last_of('/');
        // A dot before the last slash belongs to a directory: "out.d/image" has no extension and
        // stays binary. An unknown extension stays binary too, whereas an unknown name throws.
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
            const auto found = Names().find(Lower(destination.substr(dot + 1)));
            if (found != Names().end())
                format = found->second;
        }
    }
    if (format.format == Format::SRecord) {
        // Two address bytes reach 2^16 bytes. With 17 lines, srec gets 3 and s19 is refused; s37
        // keeps its 4 even for a small image.
        const int needed = lines <= 16 ? 2 : 3;
        if (format.addressBytes == 0)
            format.addressBytes = needed;
        if (format.addressBytes < needed)
            throw UsageError(
                "les enregistrements S1 n'adressent que 64 Ko : choisissez s28 ou s37");
    }
    return format;
}

void EncodeRecords(const ImagePieces& image, const OutputFormat& format, const TextSink& sink)
{
    // Whatever isn't Intel HEX goes out as S-records, so Binary must be handled before, as
    // WriteImage does.
    if (format.format == Format::IntelHex)
        WriteIntelHex(image, sink);
    else
        WriteSRecords(image, format.addressBytes, sink);
}

void WriteImage(ByteSink& out, const ImagePieces& image, const OutputFormat& format)
{
    if (format.format == Format::Binary)
        ForEachPiece(image, [&](size_t, std::span<const uint8_t> bytes) { out.Write(bytes); });
    else
        EncodeRecords(image, format, [&](std::string_view text) { out.Write(text); });
}

} // namespace ravelpin::cli
