#include "image_loader.h"

#include "hex_text.h"
#include "intel_hex.h"
#include "s_records.h"

#include "remap/wiring/capacity_table.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string_view>
#include <vector>

namespace ravelpin {

namespace {

// What is looked at to tell records from a binary.
constexpr size_t kHead = size_t{64} << 10;

// Text lines (a title, comments) that may come before the first record.
constexpr int kLinesBeforeRecords = 16;

// Records hold a data byte in two digits plus their share of a record's
// frame; 1-byte records with long line ends take about 16 characters per
// byte. Text longer than this for the image is not records for it.
constexpr uint64_t kTextPerByte = 64;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view AsText(std::span<const uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool IsTextLine(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 || byte == '\t' || byte == '\r';
    });
}

size_t HeadSize(int lines)
{
    return std::min(kHead, (size_t{1} << lines) + 1);
}

// Reads the rest of the source into the image after its head, refusing a
// source longer than the image.
class Loader {
public:
    Loader(ByteSource& source, const LoadRules& rules)
        : source_(source), rules_(rules), count_(size_t{1} << rules.lines), image_(count_)
    {
    }

    // Reads the head where a binary's first bytes belong when the image has
    // room for all of it: a binary's head is then neither copied nor held in
    // memory of its own, whose pages a short run pays to fault in.
    std::span<const uint8_t> ReadHead()
    {
        const size_t size = HeadSize(rules_.lines);
        headInImage_ = size <= count_;
        if (!headInImage_)
            ownHead_.resize(size);
        const std::span<uint8_t> room =
            headInImage_ ? image_.Bytes().first(size) : std::span<uint8_t>(ownHead_);
        return room.first(source_.Read(room));
    }

    [[noreturn]] static void Refuse(const std::string& what) { throw InputRefusal(what); }

    [[noreturn]] void BeyondCapacity(uint64_t address) const
    {
        Refuse("des données se trouvent au-delà de la capacité (" + CapacityName(rules_.lines) +
               "), dès l'adresse " + AddressText(address));
    }

    // A source without any data, when the rules refuse one.
    bool RefusedEmpty() const { return refusedEmpty_; }

    // A short binary is filled; what is said of it waits until the whole
    // source has been read as it was.
    ImageBuffer Binary(std::span<const uint8_t> head, std::string& notice)
    {
        const auto bytes = image_.Bytes();
        if (head.size() > count_)
            BeyondCapacity(count_);
        if (!headInImage_)
            std::copy(head.begin(), head.end(), bytes.begin());
        const size_t size = head.size() + source_.Read(bytes.subspan(head.size()));
        uint8_t beyond = 0;
        if (size == count_ && source_.Read(std::span(&beyond, 1)) != 0)
            BeyondCapacity(count_);
        if (size == 0 && !rules_.allowEmpty) {
            refusedEmpty_ = true;
            return std::move(image_);
        }
        if (size < count_) {
            const std::string said = "la source fait " + std::to_string(size) + " octets";
            if (rules_.strict)
                Refuse(said + ", moins que la capacité (" + CapacityName(rules_.lines) + ")");
            std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(size), bytes.end(), rules_.fill);
            notice = source_.Name() + ": avis : " + said + " ; complétée jusqu'à " +
                     CapacityName(rules_.lines) + " avec " + ByteText(rules_.fill);
        }
        return std::move(image_);
    }

    template <class Reader> ImageBuffer Records(std::span<const uint8_t> head)
    {
        const auto bytes = image_.Bytes();
        // A head read into the image is text still to be parsed, and the
        // image is filled first: the text moves out.
        if (headInImage_) {
            ownHead_.assign(head.begin(), head.end());
            head = ownHead_;
        }
        std::fill(bytes.begin(), bytes.end(), rules_.fill);
        std::vector<bool> given(count_);
        uint64_t firstBeyond = std::numeric_limits<uint64_t>::max();
        bool anyData = false;
        Reader reader([&](uint64_t address, std::span<const uint8_t> data, uint64_t line) {
            for (size_t n = 0; n < data.size(); ++n) {
                const uint64_t at = address + n;
                if (at >= count_) {
                    firstBeyond = std::min(firstBeyond, at);
                    continue;
                }
                if (given[at] && bytes[at] != data[n])
                    RecordFailure(line, "l'adresse " + AddressText(at) +
                                            " reçoit une deuxième valeur, différente");
                given[at] = true;
                bytes[at] = data[n];
                anyData = true;
            }
        });
        LineSplitter lines(
            [&](uint64_t number, std::string_view line) { return reader.Line(number, line); });
        const uint64_t limit = kTextPerByte * count_ + kHead;
        std::vector<uint8_t> piece(kHead);
        uint64_t total = head.size();
        bool more = lines.Feed(AsText(head));
        while (more) {
            const size_t got = source_.Read(piece);
            if (got == 0)
                break;
            total += got;
            if (total > limit)
                Refuse("plus de " + std::to_string(limit) +
                       " octets de texte : trop pour des enregistrements de " +
                       CapacityName(rules_.lines));
            more = lines.Feed(AsText(std::span(piece.data(), got)));
        }
        lines.End();
        reader.End(lines.Lines());
        if (firstBeyond != std::numeric_limits<uint64_t>::max())
            BeyondCapacity(firstBeyond);
        refusedEmpty_ = !anyData && !rules_.allowEmpty;
        return std::move(image_);
    }

private:
    ByteSource& source_;
    const LoadRules& rules_;
    size_t count_;
    ImageBuffer image_;
    std::vector<uint8_t> ownHead_; // a head the image has no room for
    bool headInImage_ = false;
    bool refusedEmpty_ = false;
};

// Reads the source, its head already read, in the format given; what is
// said of a short binary goes into said.
ImageBuffer Load(ByteSource& source, Loader& loader, std::span<const uint8_t> head, Format format,
                 std::string& said)
{
    std::span<const uint8_t> content = head;
    if (format != Format::Binary && AsText(content).starts_with(kByteOrderMark))
        content = content.subspan(kByteOrderMark.size());
    ImageBuffer image;
    try {
        image = NamingInput(source.Name(), [&] {
            return format == Format::Binary     ? loader.Binary(content, said)
                   : format == Format::IntelHex ? loader.Records<IntelHexReader>(content)
                                                : loader.Records<SRecordReader>(content);
        });
    } catch (const InputRefusal&) {
        // A file cut or rewritten while it was read says nothing of its
        // records.
        source.CheckUnchanged();
        throw;
    }
    source.CheckUnchanged();
    if (loader.RefusedEmpty())
        throw EmptySource(source.Name() + ": la source ne contient aucune donnée");
    return image;
}

} // namespace

Format DetectFormat(std::span<const uint8_t> head)
{
    std::string_view text = AsText(head);
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    for (int textLines = 0; !text.empty() && textLines <= kLinesBeforeRecords;) {
        const size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos)
            continue;
        if (const Format format = RecordLineFormat(line.substr(first)); format != Format::Binary)
            return format;
        if (!IsTextLine(line))
            return Format::Binary;
        ++textLines;
    }
    return Format::Binary;
}

std::vector<uint8_t> ReadHead(ByteSource& source, int lines)
{
    std::vector<uint8_t> head(HeadSize(lines));
    head.resize(source.Read(head));
    return head;
}

ImageBuffer LoadRecords(ByteSource& source, std::span<const uint8_t> head, Format format,
                        const LoadRules& rules)
{
    Loader loader(source, rules);
    std::string unused;
    return Load(source, loader, head, format, unused);
}

LoadedImage LoadImage(ByteSource& source, const LoadRules& rules,
                      const std::function<void(const std::string&)>& notice)
{
    Loader loader(source, rules);
    const std::span<const uint8_t> head = loader.ReadHead();
    const Format format = rules.format ? *rules.format : DetectFormat(head);
    std::string said;
    ImageBuffer image = Load(source, loader, head, format, said);
    if (!said.empty())
        notice(said);
    return {std::move(image), format};
}

} // namespace ravelpin
