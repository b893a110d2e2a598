/*
 * Checks that 16-bit images burnt through a scrambled board wiring read back right, from one
 * word-wide chip or a pair of byte-wide memories. Hand-worked cases fix exact bytes in each
 * memory, while random wirings compare the words the microcontroller reads with those of the
 * image. Both burn with ScrambleWords, and go back through Descrambled where no pin is held. They
 * first require an empty text from the wiring check, whose French messages the last test looks
 * for.
 */
#include "microcontroller_words.h"
#include "random_word_wiring.h"
#include "remap/image/word_conversion.h"
#include "remap/wiring/wiring_checks.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace ravelpin {
namespace {

using testing::Bytes;

// Copies the bytes because callers pass the temporary that ScrambleWords returns, which is gone
// once the statement ends.
std::vector<Bytes> AsBytes(const std::vector<ImageBuffer>& buffers)
{
    std::vector<Bytes> bytes;
    for (const auto& buffer : buffers)
        bytes.emplace_back(buffer.Bytes().begin(), buffer.Bytes().end());
    return bytes;
}

Bytes Descrambled(const std::vector<Bytes>& memories, const WordWiring& wiring,
                  ByteOrder imageOrder, WordChips chips)
{
    std::vector<std::span<const uint8_t>> spans(memories.begin(), memories.end());
    const ImageBuffer seen = DescrambleWords(spans, wiring, imageOrder, chips);
    return {seen.Bytes().begin(), seen.Bytes().end()};
}

// Offsets count bytes within one memory: word 1 starts at byte 2 of a word-wide chip but is byte 1
// in each memory of a pair, where memory 0 holds the low bytes.
struct Placed {
    size_t memory;
    size_t at;
    uint8_t value;
};

// Worked out by hand on a memory of 256 words (A0-A7), the image zero but
// for the bytes given.
struct HandCase {
    const char* name;
    std::function<void(WordWiring&)> wire;
    ByteOrder imageOrder;
    WordChips chips;
    std::vector<std::pair<size_t, uint8_t>> image;
    std::vector<Placed> expected;
};

TEST(WordConversion, HandWorkedCases)
{
    const auto none = [](WordWiring&) {};
    const auto little = ByteOrder::Little;
    const auto big = ByteOrder::Big;
    // Address entries name microcontroller lines, counted from A1 because words start at even
    // bytes. Image byte 2 is thus word 1, with A1 high; when pin A1 carries line A1 and pin A0
    // line A2, it lands at memory word 2, bytes 4 and 5.
    const std::vector<HandCase> cases = {
        {"identity, low byte first", none, little, {}, {{2, 0x34}, {3, 0x12}},
         {{0, 2, 0x34}, {0, 3, 0x12}}},
        {"big-endian image to a low-byte-first chip", none, big, {}, {{2, 0x12}, {3, 0x34}},
         {{0, 2, 0x34}, {0, 3, 0x12}}},
        {"chip written high byte first", none, little, {false, big}, {{2, 0x34}, {3, 0x12}},
         {{0, 2, 0x12}, {0, 3, 0x34}}},
        {"D0 reads pin 8 and D8 pin 0",
         [](WordWiring& w) { std::swap(w.data[0], w.data[8]); }, little, {}, {{0, 0x01}},
         {{0, 0, 0x00}, {0, 1, 0x01}}},
        {"pin A0 on line A2, pin A1 on line A1",
         [](WordWiring& w) { w.chips[0].address[0] = 2, w.chips[0].address[1] = 1; }, little, {},
         {{2, 0x34}, {3, 0x12}, {4, 0x78}, {5, 0x56}},
         {{0, 4, 0x34}, {0, 5, 0x12}, {0, 2, 0x78}, {0, 3, 0x56}}},
        {"inverter on D15", [](WordWiring& w) { w.dataInverted = 0x8000; }, little, {}, {},
         {{0, 0, 0x00}, {0, 1, 0x80}, {0, 511, 0x80}}},
        {"inverter on pin A0's line", [](WordWiring& w) { w.chips[0].inverted = 1; }, little, {},
         {{0, 0x01}}, {{0, 2, 0x01}, {0, 0, 0x00}}},
        {"pair from a low-byte-first image", none, little, {true}, {{0, 0xCD}, {1, 0xAB}},
         {{0, 0, 0xCD}, {1, 0, 0xAB}}},
        {"pair from a big-endian image", none, big, {true}, {{0, 0xAB}, {1, 0xCD}},
         {{0, 0, 0xCD}, {1, 0, 0xAB}}},
        {"pair whose high memory has A0 and A1 exchanged",
         [](WordWiring& w) {
             // Copied first so that just two pins differ. Image word 1 raises line A1, which is
             // pin A0 of the low memory but pin A1 here, hence 0xCD at 1 and 0xAB at 2.
             w.chips.push_back(w.chips[0]);
             w.chips[1].address[0] = 2, w.chips[1].address[1] = 1;
         },
         little, {true}, {{2, 0xCD}, {3, 0xAB}}, {{0, 1, 0xCD}, {1, 2, 0xAB}, {1, 1, 0x00}}},
        {"pin A7 held at VCC, D0 inverted: the fill is burnt as it is",
         [](WordWiring& w) { w.chips[0].address[7] = kTiedHigh, w.dataInverted = 1; }, little, {},
         {{0, 0x34}, {1, 0x12}},
         {{0, 256, 0x35}, {0, 257, 0x12}, {0, 0, 0xFF}, {0, 1, 0xFF}, {0, 258, 0x01}}},
    };
    for (const HandCase& c : cases) {
        WordWiring wiring = IdentityWordWiring(8);
        c.wire(wiring);
        ASSERT_EQ(WordWiringCheckText(wiring), "") << c.name;
        Bytes image(512);
        for (const auto& [at, value] : c.image)
            image[at] = value;
        // The 0xFF fill shows the places no image word reaches: with pin A7 held high, word 0 goes
        // to byte 256 and bytes 0 and 1 stay 0xFF, not passed through the D0 inverter.
        const auto memories = AsBytes(ScrambleWords(image, wiring, c.imageOrder, c.chips, 0xFF));
        ASSERT_EQ(memories.size(), c.chips.pair ? 2u : 1u) << c.name;
        for (const auto& memory : memories)
            ASSERT_EQ(memory.size(), c.chips.pair ? 256u : 512u) << c.name;
        for (const Placed& p : c.expected)
            EXPECT_EQ(memories[p.memory][p.at], p.value)
                << c.name << ": memory " << p.memory << " at " << p.at;
        // With pin A7 held, the microcontroller finds the same word at 0 and 128, but the image
        // holds 0x1234 and 0 there, so no round trip is possible.
        if (wiring.Chip(0).address[7] >= 0) {
            EXPECT_EQ(Descrambled(memories, wiring, c.imageOrder, c.chips), image) << c.name;
        }
    }
}

// An image the microcontroller can see: the same along every line that some
// memory's pins do not reach.
Bytes SeeableWords(const WordWiring& wiring, uint32_t seed)
{
    uint32_t reached = (1u << wiring.lines) - 1;
    for (const ChipAddress& chip : wiring.chips) {
        uint32_t lines = 0;
        for (int line : chip.address)
            if (line > 0)
                lines |= 1u << (line - 1);
        // A line counts only if it reaches every memory, or one half of the word would not follow
        // it.
        reached &= lines;
    }
    const Bytes random = testing::PatternBytes(wiring.ImageSize(), seed);
    Bytes image(random.size());
    // With line A8 on no pin of an eight-line wiring, reached is 0x7F and word 0x85 copies word
    // 0x05. Both bytes come from the same source word.
    for (uint32_t w = 0; w < image.size() / 2; ++w) {
        image[2 * w] = random[2 * (w & reached)];
        image[2 * w + 1] = random[2 * (w & reached) + 1];
    }
    return image;
}

TEST(WordConversion, TheMicrocontrollerReadsItsImageThroughAnyWiring)
{
    std::mt19937 random(16);
    const int lineCounts[] = {8, 9, 12, 15, 17, 20, 23};
    for (int trial = 0; trial < 28; ++trial) {
        const int lines = lineCounts[trial % 7];
        // The remainders mix the options: trial 5 is a pair with apart set and tied at 1, trial 7
        // a pair with neither.
        const bool pair = trial % 2 == 1;
        const bool apart = pair && trial % 4 == 1;
        const size_t tied = static_cast<size_t>(trial % 3 == 2);
        const WordWiring wiring = testing::RandomWordWiring(lines, apart, tied, random);
        ASSERT_EQ(WordWiringCheckText(wiring), "") << "trial " << trial;
        const auto imageOrder = random() % 2 ? ByteOrder::Big : ByteOrder::Little;
        const WordChips chips{pair, random() % 2 ? ByteOrder::Big : ByteOrder::Little};
        const Bytes image = SeeableWords(wiring, static_cast<uint32_t>(trial));
        const auto memories = AsBytes(ScrambleWords(image, wiring, imageOrder, chips));
        // Comparing words instead of bytes lets the image's order and the chip's differ. The
        // chip's order matters for a single chip alone, since a pair keeps low and high bytes in
        // separate memories.
        ASSERT_EQ(testing::MicrocontrollerWords(memories, wiring, !pair && chips.order == ByteOrder::Big),
                  testing::WordsOf(image, imageOrder == ByteOrder::Big))
            << "trial " << trial << ", " << lines << " lines";
        if (tied == 0) {
            ASSERT_EQ(Descrambled(memories, wiring, imageOrder, chips), image)
                << "trial " << trial;
        }
        if (lines >= 20)
            trial += 6 - trial % 7; // one large chip a round is enough
    }
}

TEST(WordConversion, ChecksNameTheFault)
{
    const struct {
        const char* name;
        std::function<void(WordWiring&)> wire;
        const char* expected;
    } cases[] = {
        {"A0 on a pin", [](WordWiring& w) { w.chips[0].address[3] = 0; },
         "la broche A3 est reliée à la ligne A0"},
        {"a line past the capacity", [](WordWiring& w) { w.chips[0].address[2] = 12; },
         "la broche A2 est reliée à la ligne A12, au-delà de la capacité"},
        {"a line on two pins", [](WordWiring& w) { w.chips[0].address[2] = 5; },
         "la ligne A5 est reliée aux broches A2, A4"},
        {"a data pin read twice", [](WordWiring& w) { w.data[9] = 3; },
         "la broche D3 est reliée aux lignes D3, D9"},
        {"the high memory of a pair",
         [](WordWiring& w) {
             w.chips.push_back(w.chips[0]);
             w.chips[1].address[1] = 0;
         },
         "mémoire D8-D15 : la broche A1 est reliée à la ligne A0"},
    };
    for (const auto& c : cases) {
        // Ten lines end at A10, so A12 is past the capacity. Pin A4 already carries line A5, and
        // D3 reads pin 3, so one edit is enough for each duplicate.
        WordWiring wiring = IdentityWordWiring(10);
        c.wire(wiring);
        EXPECT_NE(WordWiringCheckText(wiring).find(c.expected), std::string::npos)
            << c.name << ": " << WordWiringCheckText(wiring);
    }
}

} // namespace
} // namespace ravelpin
