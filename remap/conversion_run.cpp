#include "conversion_run.h"

#include "check_texts.h"
#include "remap/files/byte_reader.h"
#include "remap/files/file_system.h"
#include "remap/files/text_writer.h"
#include "remap/image/address_pass.h"
#include "remap/image/data_pass.h"
#include "remap/wiring/capacity_table.h"
#include "remap/wiring/wiring_checks.h"

#include <algorithm>
#include <array>
#include <vector>

namespace ravelpin {

namespace {

// The text of the first check that refuses the inputs, or empty.
std::string CheckInputs(const std::string& source, const std::string& destination,
                        const LineWiring& wiring)
{
    if (!FileExists(source))
        return kSourceMissingText;
    if (destination.empty())
        return kNoDestinationText;
    if (destination == source || SameFile(destination, source))
        return kSameFileText;
    if (const auto pins = PinsReadingOutside(wiring); !pins.empty())
        return ReadingOutsideText(pins);
    return {};
}

} // namespace

void ConversionRun(const std::string& source, const std::string& destination,
                   const LineWiring& wiring, RunReports& reports)
{
    if (const std::string refusal = CheckInputs(source, destination, wiring); !refusal.empty()) {
        reports.CheckFailure(refusal);
        return;
    }

    ByteReader reader;
    TextWriter writer;
    reader.Open(source);
    writer.Create(kIntermediateFile, OpenAs::Intermediate);

    const int32_t count = CapacityTable(wiring.CapacityChoice);
    std::vector<uint8_t> image(static_cast<size_t>(count));
    reader.Read(image);
    reader.Close();

    AddressPass(image, wiring.AddressLine, count, [&](uint8_t byte) { writer.Write(byte); });
    writer.Close();

    const auto dataPass = DataPassTable(DataWeights(wiring.DataPin));
    reader.Open(kIntermediateFile, OpenAs::Intermediate);
    writer.Create(destination);
    image = {};

    // The intermediate file is read back in chunks; the loaded image is gone.
    std::array<uint8_t, 4096> chunk{};
    for (int32_t done = 0; done < count;) {
        const auto size =
            static_cast<size_t>(std::min(count - done, static_cast<int32_t>(chunk.size())));
        reader.Read(std::span(chunk.data(), size));
        for (size_t i = 0; i < size; ++i)
            writer.Write(dataPass[chunk[i]]);
        done += static_cast<int32_t>(size);
    }
    writer.Close();
    reader.Close();

    reports.Completion("Le fichier " + source + " a correctement été traité");
}

} // namespace ravelpin
