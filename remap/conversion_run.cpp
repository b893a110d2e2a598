#include "conversion_run.h"

#include "check_texts.h"
#include "remap/files/byte_reader.h"
#include "remap/files/file_system.h"
#include "remap/files/text_writer.h"
#include "remap/image/address_pass.h"
#include "remap/image/data_pass.h"
#include "remap/records/image_loader.h"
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

// The opened source as the record loader reads it.
class ReaderSource : public ByteSource {
public:
    ReaderSource(ByteReader& reader, const std::string& name) : reader_(reader), name_(name) {}
    const std::string& Name() const override { return name_; }
    size_t Read(std::span<uint8_t> bytes) override { return reader_.ReadUpTo(bytes); }
    // The source is read once, from its start, as a binary source is: what
    // was read is what is burnt.
    void CheckUnchanged() const override {}

private:
    ByteReader& reader_;
    const std::string& name_;
};

// The count bytes the source gives the address pass. A source whose first
// lines are Intel HEX or S-records is read as records, as ravelpin-cli reads
// it: gaps hold 0xFF, and malformed records, data beyond the capacity or no
// data at all are refused (InputRefusal). Any other source is a binary of
// which the first count bytes are used: code 100 when it is shorter.
ImageBuffer LoadSource(ByteReader& reader, const std::string& source, int32_t count)
{
    ReaderSource text(reader, source);
    LoadRules rules;
    rules.lines = *LinesForSize(static_cast<uint64_t>(count));
    const std::vector<uint8_t> head = ReadHead(text, rules.lines);
    if (const Format format = DetectFormat(head); format != Format::Binary)
        return LoadRecords(text, head, format, rules);
    ImageBuffer image(static_cast<size_t>(count));
    const auto bytes = image.Bytes();
    const size_t given = std::min(head.size(), bytes.size());
    std::copy_n(head.begin(), given, bytes.begin());
    reader.Read(bytes.subspan(given));
    return image;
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
    ImageBuffer image;
    try {
        image = LoadSource(reader, source, count);
    } catch (const InputRefusal& refusal) {
        reports.CheckFailure(refusal.Message());
        return;
    }
    reader.Close();

    AddressPass(image.Bytes(), wiring.AddressLine, count, [&](uint8_t byte) { writer.Write(byte); });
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
