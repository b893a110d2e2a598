#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ravelpin::cli {

// A KiCad S-expression: an atom (a word or a quoted string, unquoted), or a
// list of them.
struct SExpression {
    std::string atom;
    std::vector<SExpression> items;
    bool list = false;

    // The list's head word: "net" for (net (code 1) ...).
    const std::string& Head() const;
    // The first sub-list with that head, or nullptr.
    const SExpression* Find(std::string_view head) const;
    // The first atom after the head of the first sub-list with that head:
    // "U2" for (ref U2); empty when there is none.
    std::string Value(std::string_view head) const;
};

// Parses one S-expression. Throws InputRefusal for unbalanced brackets, an
// unfinished string or nesting deeper than a design file has.
SExpression ParseSExpression(std::string_view text);

} // namespace ravelpin::cli
