#pragma once

#include <functional>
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

// The head word of the outer list: "export" for (export (version "E") ...).
// Empty when the text does not start with a list and a word.
std::string SExpressionHead(std::string_view text);

// Reads the whole S-expression, handing each list `depth` levels inside the
// outer one (1: its own items) to visit with the head of the list that holds
// it, and forgetting it afterwards: a design of millions of nodes is never
// held as one tree. Throws InputRefusal for unbalanced brackets, an
// unfinished string or nesting deeper than a design file has.
using SExpressionVisitor = std::function<void(const std::string& around, const SExpression&)>;
void VisitSExpression(std::string_view text, int depth, const SExpressionVisitor& visit);

} // namespace ravelpin::cli
