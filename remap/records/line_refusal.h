#pragma once

// The place of a refused input, said once: the file, and the line of a text.
#include "remap/exception.h"

#include <cstdint>
#include <string>

namespace ravelpin {

// A line of a text file refused: its number and what is wrong with it.
class LineRefusal : public InputRefusal {
public:
    LineRefusal(uint64_t line, std::string what) : InputRefusal(std::move(what)), line_(line) {}
    uint64_t Line() const { return line_; }

private:
    uint64_t line_;
};

// Runs the reading of a file, naming it in its refusals as compilers do:
// "in.hex:12: somme de contrôle incorrecte", "in.hex: aucune donnée".
template <class Reading> auto NamingInput(const std::string& name, Reading&& reading)
{
    try {
        return reading();
    } catch (const LineRefusal& refusal) {
        throw InputRefusal(name + ":" + std::to_string(refusal.Line()) + ": " + refusal.Message());
    } catch (const InputRefusal& refusal) {
        throw InputRefusal(name + ": " + refusal.Message());
    }
}

} // namespace ravelpin
