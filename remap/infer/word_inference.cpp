/*
 * Solves the wiring of a 16-bit bus by splitting it into two 8-bit problems. The image and the
 * read-back are each cut into a low-byte and a high-byte image, and line statistics that ignore
 * the address wiring decide which eight data lines belong to which half of the bus. InferWiring
 * then solves each half by itself, so the split must come first: it fixes the bytes each half is
 * matched on. The two answers are merged into one word wiring, which is burnt again and compared
 * with the memories as a check on the merge.
 */
#include "word_inference.h"

#include "least_cost_assignment.h"
#include "line_statistics.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace ravelpin {

namespace {

// The words of an image, or of a bus's memories, each half of the bus as an
// 8-bit image of its own.
struct Halves {
    // Bits 0 to 7 of the bus are in the first image and bits 8 to 15 in the second, both indexed
    // by word.
    std::array<ImageBuffer, 2> bytes;
};

// Word w comes from byte address 2w, so bit i of an index into a half is bit i + 1 of the image's
// byte address; AddressOf undoes this shift.
Halves SeenHalves(std::span<const uint8_t> seen, ByteOrder order)
{
    Halves halves{{ImageBuffer(seen.size() / 2), ImageBuffer(seen.size() / 2)}};
    for (size_t w = 0; w < seen.size() / 2; ++w) {
        const uint16_t word = WordAt(seen, 2 * w, order);
        halves.bytes[0].Bytes()[w] = static_cast<uint8_t>(word);
        halves.bytes[1].Bytes()[w] = static_cast<uint8_t>(word >> 8);
    }
    return halves;
}

// With a pair, memory h supplies bus bits 8h to 8h + 7 directly, so two read-backs are needed. A
// single memory is split by its own byte order, which may differ from the image's.
Halves BurntHalves(std::span<const std::span<const uint8_t>> burnt, WordChips chips)
{
    if (chips.pair) {
        Halves halves{{ImageBuffer(burnt[0].size()), ImageBuffer(burnt[1].size())}};
        for (size_t h = 0; h < 2; ++h)
            std::copy(burnt[h].begin(), burnt[h].end(), halves.bytes[h].Bytes().begin());
        return halves;
    }
    return SeenHalves(burnt[0], chips.order);
}

// Per data bit of the bus, the differences along each address line sorted:
// a permutation of the address lines leaves them as they are, and so do the
// inverters.
std::array<std::vector<int64_t>, 16> Signatures(const Halves& halves, int lines)
{
    std::array<std::vector<int64_t>, 16> signatures;
    for (size_t h = 0; h < 2; ++h) {
        const LineDifferences differences = Differences(halves.bytes[h].Bytes(), lines);
        for (size_t k = 0; k < 8; ++k) {
            auto& column = signatures[8 * h + k];
            for (const auto& row : differences.bits)
                column.push_back(row[k]);
            std::sort(column.begin(), column.end());
        }
    }
    return signatures;
}

// The eight microcontroller lines whose bits a half of the bus holds, in
// increasing order.
std::array<std::array<int, 8>, 2> LinesOfHalves(const Halves& seen, const Halves& burnt,
                                                int lines)
{
    const auto seenSignatures = Signatures(seen, lines);
    const auto burntSignatures = Signatures(burnt, lines);
    // The cost is the sum of absolute gaps between sorted columns: {2, 5} against {3, 5} costs 1,
    // and a line matches its true pin at 0 when the read-back has no errors.
    std::vector<std::vector<int64_t>> cost(16, std::vector<int64_t>(16));
    for (size_t j = 0; j < 16; ++j)
        for (size_t pin = 0; pin < 16; ++pin)
            for (size_t i = 0; i < seenSignatures[j].size(); ++i)
                cost[j][pin] += std::llabs(seenSignatures[j][i] - burntSignatures[pin][i]);
    const std::vector<int> pins = Assignment(cost);
    std::array<std::array<int, 8>, 2> halves{};
    std::array<size_t, 2> filled{};
    for (int j = 0; j < 16; ++j) {
        // Only the half is kept, as pin 10 gives 10 / 8 = 1; the pin within it is left to
        // InferWiring. A one-to-one assignment puts exactly eight lines in each half, which the
        // fixed arrays rely on.
        const auto h = static_cast<size_t>(pins[static_cast<size_t>(j)] / 8);
        halves[h][filled[h]++] = j;
    }
    return halves;
}

// The microcontroller's bits that a half of the bus holds, as bytes.
ImageBuffer Gathered(const Halves& seen, const std::array<int, 8>& lines)
{
    ImageBuffer bytes(seen.bytes[0].Bytes().size());
    const std::span<uint8_t> out = bytes.Bytes();
    for (size_t w = 0; w < out.size(); ++w) {
        const uint32_t word = seen.bytes[0].Bytes()[w] | seen.bytes[1].Bytes()[w] << 8;
        uint32_t value = 0;
        // Bit k of the result is line lines[k] of the word: if lines[1] is 2, bit 2 of the word
        // moves to bit 1.
        for (size_t k = 0; k < 8; ++k)
            value |= ((word >> lines[k]) & 1u) << k;
        out[w] = static_cast<uint8_t>(value);
    }
    return bytes;
}

ChipAddress AddressOf(const BoardWiring& half)
{
    ChipAddress chip;
    for (int k = 0; k < half.lines; ++k) {
        const int line = half.address[static_cast<size_t>(k)];
        chip.address.push_back(line < 0 ? line : line + 1);
    }
    chip.inverted = half.addressInverted & ((uint32_t{1} << half.lines) - 1);
    return chip;
}

// The bytes of the memories that the wiring's burn does not give.
size_t Differing(std::span<const uint8_t> seen, ByteOrder order,
                 std::span<const std::span<const uint8_t>> burnt, WordChips chips,
                 const WordWiring& wiring, UnreachableFill fill)
{
    const std::vector<ImageBuffer> burns = ScrambleWords(seen, wiring, order, chips, fill);
    size_t differing = 0;
    for (size_t m = 0; m < burns.size(); ++m)
        for (size_t a = 0; a < burnt[m].size(); ++a)
            differing += burns[m].Bytes()[a] != burnt[m][a];
    return differing;
}

} // namespace

bool InferredWordWiring::ExplainsReadBack() const
{
    return halves[0].ExplainsReadBack() && halves[1].ExplainsReadBack();
}

bool InferredWordWiring::Decided() const
{
    return halves[0].Decided() && halves[1].Decided();
}

bool InferredWordWiring::Certain() const
{
    // The halves are judged separately, so the merged wiring must also reproduce the memories
    // exactly.
    return halves[0].Certain() && halves[1].Certain() && differing == 0;
}

InferredWordWiring InferWordWiring(std::span<const uint8_t> seen, ByteOrder imageOrder,
                                   std::span<const std::span<const uint8_t>> burnt,
                                   WordChips chips)
{
    // One line fewer than the byte address has, since words are counted: 2^20 bytes give 19 lines.
    // The size must be a power of two, and each half of the read-back must hold half as many bytes
    // as the image.
    const int lines = std::countr_zero(seen.size()) - 1;
    const Halves seenHalves = SeenHalves(seen, imageOrder);
    const Halves burntHalves = BurntHalves(burnt, chips);
    InferredWordWiring found;
    found.lines = LinesOfHalves(seenHalves, burntHalves, lines);
    found.wiring = IdentityWordWiring(lines);
    // Emptied so that the loop leaves one entry per half, in bus order.
    found.wiring.chips.clear();
    for (size_t h = 0; h < 2; ++h) {
        const ImageBuffer gathered = Gathered(seenHalves, found.lines[h]);
        found.halves[h] = InferWiring(gathered.Bytes(), burntHalves.bytes[h].Bytes());
        const BoardWiring& half = found.halves[h].wiring;
        for (size_t k = 0; k < 8; ++k) {
            const auto j = static_cast<size_t>(found.lines[h][k]);
            // The half's line k is really line j of the microcontroller, and its pins start at 8h:
            // pin 3 of the second half is bus bit 11.
            found.wiring.data[j] = static_cast<int>(8 * h) + half.data[k];
            if (half.DataInverted(k))
                found.wiring.dataInverted = static_cast<uint16_t>(found.wiring.dataInverted | 1u << j);
        }
        found.wiring.chips.push_back(AddressOf(half));
    }
    found.fill = found.halves[0].fill;
    if (!found.wiring.WiredApart()) {
        found.wiring.chips.resize(1);
        found.differing = Differing(seen, imageOrder, burnt, chips, found.wiring, found.fill);
        return found;
    }
    if (chips.pair) {
        found.differing = Differing(seen, imageOrder, burnt, chips, found.wiring, found.fill);
        return found;
    }
    // One memory has one address wiring: where its halves chose apart among
    // lines one of them cannot tell apart, the one that burns closer holds.
    const std::array<ChipAddress, 2> choices{found.wiring.chips[0], found.wiring.chips[1]};
    size_t best = 0;
    for (size_t h = 0; h < 2; ++h) {
        found.wiring.chips = {choices[h]};
        const size_t differing = Differing(seen, imageOrder, burnt, chips, found.wiring, found.fill);
        // The first choice is taken unconditionally to set the count to beat; on a tie it stays.
        if (h == 0 || differing < found.differing) {
            found.differing = differing;
            best = h;
        }
    }
    // The loop ends with the second choice in place, so the better one is put back.
    found.wiring.chips = {choices[best]};
    return found;
}

} // namespace ravelpin
