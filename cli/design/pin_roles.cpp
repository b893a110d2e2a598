/*
 * Tells the roles of pins, nets and parts from their names, references and values. Plain reduces a
 * name to capitals and an active-low flag, and names and values are matched in that form,
 * references as they stand. PassThroughPin gives a pin its channel and letters, and PassesThrough
 * then says whether two such pins carry one signal; ArrayPartner pairs the ends of resistor arrays
 * instead. The tests on 74 and 4000 family values match the whole value and refuse one over 32
 * characters.
 */
#include "pin_roles.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <regex>

namespace ravelpin::cli {

// The order of steps matters: the sheet path goes first so that a marking is seen at the front of
// the last part, and capitals come before the "_N" test so that "oe_n" counts too. "/cpu/~{we}"
// gives "WE", active low.
PlainName Plain(std::string_view name)
{
    PlainName plain;
    // A slash at the very front is left for the marking test below, and the one in "I/O3" belongs
    // to the pin's name, so neither cuts the text.
    std::string text(name);
    // "/A15" on a net is a sheet path, not a marking: only the last part counts.
    if (const size_t slash = text.rfind('/');
        slash != std::string::npos && slash > 0 && text.substr(slash - 1, 2) != "I/")
        text = text.substr(slash + 1);
    if (text.starts_with("~{") && text.ends_with("}")) {
        text = text.substr(2, text.size() - 3);
        plain.activeLow = true;
    } else if (text.starts_with("~") || text.starts_with("/") || text.starts_with("!")) {
        text = text.substr(1);
        plain.activeLow = true;
    }
    if (text.ends_with("#") || text.ends_with("*")) {
        text.pop_back();
        plain.activeLow = true;
    }
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // A name that is just "_N" keeps its text instead of becoming empty here.
    if (text.size() > 2 && text.ends_with("_N")) {
        text.resize(text.size() - 2);
        plain.activeLow = true;
    }
    plain.text = text;
    return plain;
}

// At most three digits may follow the prefix, so std::stoi cannot overflow. A prefix that fits but
// leaves more than digits gives way to the next: "DQ3" fails as "D" and "Q3", and is still found
// with "DQ".
std::optional<int> Numbered(std::string_view plain,
                            std::initializer_list<std::string_view> prefixes)
{
    for (std::string_view prefix : prefixes) {
        if (!plain.starts_with(prefix) || plain.size() == prefix.size() ||
            plain.size() > prefix.size() + 3)
            continue;
        const std::string_view digits = plain.substr(prefix.size());
        if (std::all_of(digits.begin(), digits.end(),
                        [](unsigned char c) { return std::isdigit(c); }))
            return std::stoi(std::string(digits));
    }
    return std::nullopt;
}

std::optional<int> MemoryAddressPin(std::string_view name)
{
    return Numbered(Plain(name).text, {"A"});
}

std::optional<int> MemoryDataPin(std::string_view name)
{
    return Numbered(Plain(name).text, {"I/O", "IO", "DQ", "D", "Q", "O"});
}

// The two sides of a signal get equal channels and different letters: "1A2" outside a unit gives
// "|1|2" and "A", "1Y2" gives "|1|2" and "Y". The bars keep "1A2" apart from "12A", whose channel
// is "|12|".
std::optional<PassPin> PassThroughPin(const PartPin& pin, bool singleGate)
{
    static const std::regex kChannel("([0-9]{0,3})(D|Q|A|B|Y|I|O|IN|OUT)([0-9]{0,3})");
    const PlainName plain = Plain(pin.name);
    // match points into plain.text, so plain must stay unchanged while match is read.
    std::smatch match;
    // The regex engine recurses per character: long names are no channel.
    if (plain.text.size() > 12 || !std::regex_match(plain.text, match, kChannel))
        return std::nullopt;
    // A bare letter names a gate's input or output only within a unit, or
    // on a part of one gate.
    if (match[1].length() == 0 && match[3].length() == 0 && pin.unit.empty() && !singleGate)
        return std::nullopt;
    return PassPin{std::string(pin.unit) + "|" + std::string(match[1]) + "|" +
                       std::string(match[3]),
                   match[2], plain.activeLow};
}

bool PassesThrough(const PassPin& first, const PassPin& second, bool latch)
{
    static const std::pair<std::string_view, std::string_view> kPairs[] = {
        {"D", "Q"}, {"A", "B"}, {"A", "Y"}, {"I", "O"}, {"I", "Y"}, {"IN", "OUT"}, {"D", "O"}};
    if (first.channel != second.channel)
        return false;
    // Pairs count in both directions, as a search may enter a part by its output or its input. B
    // with Y is no pair, so from the Y of a two-input gate the partner is A.
    for (const auto& [in, out] : kPairs)
        if (((first.letters == in && second.letters == out) ||
             (first.letters == out && second.letters == in)) &&
            (latch || out != "O" || in != "D"))
            return true;
    return false;
}

bool LatchPart(const Part& part)
{
    static const std::regex kLatch(
        ".*74[A-Z]*(273|373|374|377|533|534|563|564|573|574|575|580|821|823|825|841|843|845)"
        "[A-Z0-9]*");
    const std::string value = Plain(part.value).text;
    // The length is tested first, because the regex engine's recursion grows with the text.
    // SN74LS373N then splits into SN, 74, LS, 373 and N.
    return value.size() <= 32 && std::regex_match(value, kLatch);
}

// Tracer::Visit asks this before pairing pins: D1 and Q1 would otherwise pass for one channel,
// though the address inputs choose the word.
bool RegisterFilePart(const Part& part)
{
    static const std::regex kRegisterFile(".*74[A-Z]*(170|189|219|289|670)[A-Z0-9]*");
    const std::string value = Plain(part.value).text;
    return value.size() <= 32 && std::regex_match(value, kRegisterFile);
}

bool SingleGatePart(const Part& part)
{
    // Only 1G fits: 74LVC2G34 does not, so its bare letters are read only within a unit.
    static const std::regex kSingleGate(".*74[A-Z]*1G[0-9]+[A-Z0-9]*");
    const std::string value = Plain(part.value).text;
    return value.size() <= 32 && std::regex_match(value, kSingleGate);
}

bool InvertingPart(const Part& part)
{
    // NAND and NOR gates pass a line inverted when their inputs are tied
    // together, as boards use them; the 4000 family's inverters and gates
    // go by 40xx or 140xx. A digit after the number makes another part
    // (74HC125 is no 74HC12).
    static const std::regex kInverting(
        ".*74[A-Z]*([1-3]G)?(00|02|04|05|06|10|12|13|14|19|20|240|540|563|564|2240|2540|4049|"
        "4069)([^0-9].*)?");
    // MC14049 reads as MC1, 40 and 49; "MC1" needs its own branch because [A-Z]* takes no digit.
    static const std::regex kFourThousand(
        "([A-Z]*|MC1)40(01|02|11|12|23|25|49|69|106)([^0-9].*)?");
    const std::string value = Plain(part.value).text;
    return value.size() <= 32 &&
           (std::regex_match(value, kInverting) || std::regex_match(value, kFourThousand));
}

// The answer does not say whether the line comes out inverted: Tracer::Visit works that out from
// the level on the other input.
bool ExclusiveOrPart(const Part& part)
{
    static const std::regex kExclusiveOr(
        "(.*74[A-Z]*([1-3]G)?(86|136|386)|([A-Z]*|MC1)40(30|70|77))([^0-9].*)?");
    const std::string value = Plain(part.value).text;
    return value.size() <= 32 && std::regex_match(value, kExclusiveOr);
}

bool JumperPart(const Part& part)
{
    const std::string value = Plain(part.value).text;
    // The pin limit binds only the reference; a value that says jumper or switch counts at any
    // size.
    const bool named = (part.reference.starts_with("JP") || part.reference.starts_with("SW")) &&
                       part.pins.size() <= 16;
    return named || value.find("JUMPER") != std::string::npos ||
           value.find("SWITCH") != std::string::npos || value.starts_with("SW_");
}

namespace {

// Whether a reference is the prefix and a number: "R" fits R12, not RN1.
bool ReferenceIs(const Part& part, std::string_view prefix)
{
    // An unannotated "R?" fits no prefix, since a digit must follow it.
    const std::string& reference = part.reference;
    return reference.starts_with(prefix) && reference.size() > prefix.size() &&
           std::isdigit(static_cast<unsigned char>(reference[prefix.size()]));
}

// A resistor or a resistor array, by its reference.
bool ResistorPart(const Part& part)
{
    return ReferenceIs(part, "R") || ReferenceIs(part, "RN") || ReferenceIs(part, "RP");
}

} // namespace

bool SeriesResistor(const Part& part)
{
    return ReferenceIs(part, "R") && part.pins.size() == 2;
}

// pin must be an element of part.pins, as the common pin is recognised by its address. Common pin,
// names and numbers are tried in that order, and the first that applies decides, even when it
// finds no partner.
const PartPin* ArrayPartner(const Part& part, const PartPin& pin)
{
    if (!ResistorPart(part) || SeriesResistor(part))
        return nullptr;
    const auto common = std::find_if(part.pins.begin(), part.pins.end(), [](const PartPin& p) {
        return Plain(p.name).text == "COM" || Plain(p.name).text == "COMMON";
    });
    // Isolated resistors have two ends each, so an odd count points to a shared pin: 9 pins are 8
    // resistors and the common one.
    const bool bussed = common != part.pins.end() || part.pins.size() % 2 == 1;
    const auto byNumber = [&](const std::string& number) -> const PartPin* {
        for (const PartPin& p : part.pins)
            if (p.number == number)
                return &p;
        return nullptr;
    };
    if (bussed) {
        const PartPin* hub = common != part.pins.end() ? &*common : byNumber("1");
        return hub == &pin ? nullptr : hub;
    }
    // Ends named after their resistor: "R3.1" faces "R3.2".
    const std::string name = Plain(pin.name).text;
    if (name.size() > 2 && name[name.size() - 2] == '.' &&
        (name.back() == '1' || name.back() == '2')) {
        const std::string facing =
            name.substr(0, name.size() - 1) + (name.back() == '1' ? "2" : "1");
        for (const PartPin& p : part.pins)
            if (Plain(p.name).text == facing)
                return &p;
        return nullptr;
    }
    // Otherwise by number: the highest is 2n, though ends on no net may be
    // left out of the design.
    const auto numberOf = [](std::string_view text) {
        int number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        return error == std::errc() && end == text.data() + text.size() ? number : 0;
    };
    int highest = 0;
    for (const PartPin& p : part.pins)
        highest = std::max(highest, numberOf(p.number));
    // In a 16-pin array, pin 3 faces 16 + 1 - 3 = 14. An odd highest number cannot be 2n, so
    // nothing is paired.
    const int number = numberOf(pin.number);
    if (number == 0 || highest % 2 == 1)
        return nullptr;
    return byNumber(std::to_string(highest + 1 - number));
}

bool ConnectorPart(const Part& part)
{
    const std::string value = Plain(part.value).text;
    return ReferenceIs(part, "J") || ReferenceIs(part, "CN") || ReferenceIs(part, "CON") ||
           ReferenceIs(part, "P") || ReferenceIs(part, "X") ||
           value.find("CONN") != std::string::npos || value.find("HEADER") != std::string::npos;
}

bool DrivesThrough(const Part& part, const PartPin& pin)
{
    // What counts is whether the address pin has a number, not its value: A0 is an address input
    // too.
    return !MemoryAddressPin(pin.name) && !ConnectorPart(part) && !ResistorPart(part);
}

// Only a whole name counts: "/power/GND" gives 0, "GND_SENSE" nothing. Callers must test for a
// value before reading it, since ground is a present 0.
std::optional<int> PowerLevel(std::string_view net)
{
    const std::string plain = Plain(net).text;
    for (const char* low : {"GND", "GNDD", "DGND", "VSS", "0V"})
        if (plain == low)
            return 0;
    for (const char* high : {"VCC", "VDD", "+5V", "+3V3", "+3.3V", "5V", "3V3"})
        if (plain == high)
            return 1;
    return std::nullopt;
}

} // namespace ravelpin::cli
