/*
 * Parses the bracketed text of design files into a tree of SExpression and looks up its sub-lists
 * by head word. The Parser descends recursively with one shared position, at_: Item starts on a
 * character that isn't blank and leaves at_ just past what it read, while Skip passes the blanks
 * between items. The lookups see only direct children, so callers go down one level at a time.
 */
#include "s_expression.h"

#include "remap/exception.h"

#include <cctype>

namespace ravelpin::cli {

namespace {

// Design files nest a dozen levels; a limit keeps a hostile file from
// exhausting the stack.
constexpr int kMaxDepth = 64;

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    SExpression Whole()
    {
        Skip();
        SExpression top = Item(0);
        Skip();
        if (at_ != text_.size())
            throw InputRefusal("texte après la fin de l'expression, ligne " + Line());
        return top;
    }

private:
    void Skip()
    {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
            ++at_;
    }

    // Counts line ends up to at_ from the start of the text; this scan runs only when a refusal is
    // being worded.
    std::string Line() const
    {
        size_t line = 1;
        for (size_t i = 0; i < at_ && i < text_.size(); ++i)
            line += text_[i] == '\n';
        return std::to_string(line);
    }

    SExpression Item(int depth)
    {
        if (at_ >= text_.size())
            throw InputRefusal("fin du fichier au milieu d'une expression");
        SExpression item;
        if (text_[at_] == '(') {
            // The outermost list has depth 0, so 64 nested lists pass and the 65th is refused.
            if (depth >= kMaxDepth)
                throw InputRefusal("expressions imbriquées trop profondément, ligne " + Line());
            ++at_;
            item.list = true;
            // Skipping blanks before each test lets "(a )" end at its bracket instead of asking
            // Item for another element.
            for (Skip(); at_ < text_.size() && text_[at_] != ')'; Skip())
                item.items.push_back(Item(depth + 1));
            if (at_ >= text_.size())
                throw InputRefusal("parenthèse non fermée à la fin du fichier");
            ++at_;
        } else if (text_[at_] == ')') {
            throw InputRefusal("parenthèse fermante en trop, ligne " + Line());
        } else if (text_[at_] == '"') {
            for (++at_; at_ < text_.size() && text_[at_] != '"'; ++at_) {
                // The backslash is dropped and the next character kept as it is, so an escaped
                // quote doesn't end the string and \n gives the letter n.
                if (text_[at_] == '\\' && at_ + 1 < text_.size())
                    ++at_;
                item.atom += text_[at_];
            }
            if (at_ >= text_.size())
                throw InputRefusal("chaîne non fermée à la fin du fichier");
            ++at_;
        } else {
            // Takes at least one character, since blanks, brackets and an opening quote were dealt
            // with before; the loop over a list therefore moves on each time.
            while (at_ < text_.size() && text_[at_] != '(' && text_[at_] != ')' &&
                   !std::isspace(static_cast<unsigned char>(text_[at_])))
                item.atom += text_[at_++];
        }
        return item;
    }

    // A view: the text must outlive the Parser, but the tree holds its own copies.
    std::string_view text_;
    size_t at_ = 0;
};

} // namespace

const std::string& SExpression::Head() const
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    return list && !items.empty() && !items.front().list ? items.front().atom : none;
}

// The pointer leads into this expression's own items and is valid only while they stay unchanged.
const SExpression* SExpression::Find(std::string_view head) const
{
    for (const SExpression& item : items)
        if (item.Head() == head)
            return &item;
    return nullptr;
}

std::string SExpression::Value(std::string_view head) const
{
    const SExpression* found = Find(head);
    // An empty atom and a missing one look alike to the caller.
    return found && found->items.size() > 1 && !found->items[1].list ? found->items[1].atom : "";
}

SExpression ParseSExpression(std::string_view text)
{
    return Parser(text).Whole();
}

} // namespace ravelpin::cli
