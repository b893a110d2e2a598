#pragma once

#include "netlist.h"

#include <optional>
#include <string>
#include <string_view>

namespace ravelpin::cli {

// A pin or net name in capitals without its active-low marking ("~{OE}",
// "/OE", "OE#", "OE_N" all give "OE").
struct PlainName {
    std::string text;
    bool activeLow = false;
};
PlainName Plain(std::string_view name);

// The number after one of the prefixes, the whole rest being digits:
// Numbered("IO3", {"IO"}) is 3.
std::optional<int> Numbered(std::string_view plain,
                            std::initializer_list<std::string_view> prefixes);

// A memory's address pin (A12) and data pin (D3, DQ3, Q3, O3, IO3, I/O3).
std::optional<int> MemoryAddressPin(std::string_view name);
std::optional<int> MemoryDataPin(std::string_view name);

// A pin of a part that passes a signal through: a latch or register (Dn to
// Qn), a buffer or transceiver (An to Bn or Yn), an inverter (A to Y, I to
// O), each channel named by the digits around its letters and by its unit.
// A bare letter (A, Y) names a channel only within a unit, or on a part of
// one gate (74LVC1G04).
struct PassPin {
    std::string channel;
    std::string letters;
    bool activeLow = false;
};
std::optional<PassPin> PassThroughPin(const PartPin& pin, bool singleGate);

// A register file or small RAM (74x670, 74x189, 74x219, 74x289, 74x170):
// a page register whose word depends on its own address inputs.
bool RegisterFilePart(const Part& part);

// A 74-family part of one or two gates in a tiny package (74LVC1G04,
// 74AHC1G14, 74LVC2G34), by its value.
bool SingleGatePart(const Part& part);

// Two pins of one part that pass one signal: the same channel, one side
// each. A latch's outputs may be named O (D0 to O0, as some 74x573 symbols
// do), which is read so only on a latch.
bool PassesThrough(const PassPin& first, const PassPin& second, bool latch);

// A 74-family latch or register, by its value (74HC573, SN74LS373N...).
bool LatchPart(const Part& part);

// An inverting buffer, gate, latch or register, by its value (74HC04,
// 74LS240, 74HC00, CD4049UBE, 74LVC1G04...).
bool InvertingPart(const Part& part);

// An exclusive-or gate, by its value (74HC86, 74LVC1G86, CD4070B): it
// passes a line straight or inverted as its other input is held low or
// high.
bool ExclusiveOrPart(const Part& part);

// A jumper, a jumper block or a switch: JP... or SW..., or a value that says
// so. What it sets is the user's to choose.
bool JumperPart(const Part& part);

// A series resistor: a part named R... with two pins.
bool SeriesResistor(const Part& part);

// The other end of a resistor array's resistor (RN..., RP..., or R... of
// more than two pins): in an isolated array of 2n pins, pin k faces pin
// 2n + 1 - k; in a bussed one, every resistor ends on the common pin (named
// COM, or numbered 1). nullptr for another part.
const PartPin* ArrayPartner(const Part& part, const PartPin& pin);

// Whether a part can drive a net through this pin, with no other pin passing
// it on: not an address input (another memory's, a decoder's), not a
// connector's contact (J..., CN..., P1..., X..., or a value that says so),
// not a resistor or a resistor array's end (R..., RN..., RP...).
bool DrivesThrough(const Part& part, const PartPin& pin);

// A connector: the line comes from another board.
bool ConnectorPart(const Part& part);

// The level a power net holds: 0 for GND, VSS, 0V; 1 for VCC, VDD, +5V...
std::optional<int> PowerLevel(std::string_view net);

} // namespace ravelpin::cli
