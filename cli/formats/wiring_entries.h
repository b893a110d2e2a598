#pragma once

#include "remap/wiring/board_wiring.h"
#include "remap/wiring/word_wiring.h"

#include <string>
#include <string_view>
#include <vector>

namespace ravelpin::cli {

// A line named "A7" or "7" for prefix 'A', below limit. Throws InputRefusal.
int ParseLine(std::string_view token, char prefix, int limit);

// What drives a pin: a line, maybe through an inverter ("/A7"), or, where
// levels are allowed, "GND" or "VCC" (kTiedLow, kTiedHigh as the line), or
// bit `line` of a page register ("B2").
struct LineEntry {
    int line = 0;
    bool inverted = false;
    bool bank = false;
};

// One entry of a wiring. Throws InputRefusal.
LineEntry ParseEntry(std::string_view token, char prefix, int limit, bool levels);

// A comma-separated list of entries, entry 0 first. Throws InputRefusal.
std::vector<LineEntry> ParseEntryList(std::string_view text, char prefix, int limit, bool levels);

// The text ParseEntry reads back: "A7", "/A7", "GND", "VCC".
std::string EntryText(char prefix, const LineEntry& entry);

// Entry `index` of the address side ('A') or the data side ('D') of a wiring,
// and the other way round. A bank entry is set with the others by
// SetAddressEntries.
void SetEntry(BoardWiring& wiring, char side, size_t index, const LineEntry& entry);

// Sets address entries, pin A0 first (those left out keep theirs), bank bits
// last, once the window is known.
void SetAddressEntries(BoardWiring& wiring, const std::vector<std::pair<size_t, LineEntry>>& entries);
LineEntry EntryOf(const BoardWiring& wiring, char side, size_t index);

// The same for one memory's address pin Ak on a 16-bit bus, and for its data
// line Dj.
void SetEntry(ChipAddress& chip, size_t index, const LineEntry& entry);
LineEntry EntryOf(const ChipAddress& chip, size_t index);
void SetDataEntry(WordWiring& wiring, size_t index, const LineEntry& entry);
LineEntry DataEntryOf(const WordWiring& wiring, size_t index);

} // namespace ravelpin::cli
