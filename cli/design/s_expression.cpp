/*
 * Reads a bracketed text in one forward pass and hands chosen lists to a visitor, one at a time.
 * Parser holds a view of the text and one position that its methods move on: Walk crosses the
 * levels above the wanted one and keeps only list heads, Item builds the tree of a wanted list,
 * and Atom reads words for both. Malformed input throws when it is reached, so the visitor may
 * already have been given earlier lists.
 */
#include "s_expression.h"

#include "remap/exception.h"

#include <algorithm>

namespace ravelpin::cli {

namespace {

// Design files nest a dozen levels; a limit keeps a hostile file from
// exhausting the stack.
constexpr int kMaxDepth = 64;

// Compared by hand, so the result depends neither on the locale nor on the sign of char.
bool Space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    void Whole(int depth, const SExpressionVisitor& visit)
    {
        Skip();
        if (at_ >= text_.size() || text_[at_] != '(')
            throw InputRefusal("le fichier ne commence pas par une expression");
        Walk(0, depth, visit);
        Skip();
        if (at_ != text_.size())
            throw InputRefusal("texte après la fin de l'expression, ligne " + Line());
    }

    // Text that is no list gives an empty string instead of a refusal, but a quoted head without
    // its closing quote still throws, from Atom.
    std::string Head()
    {
        Skip();
        if (at_ >= text_.size() || text_[at_] != '(')
            return {};
        ++at_;
        Skip();
        if (at_ >= text_.size() || text_[at_] == '(' || text_[at_] == ')')
            return {};
        return Atom();
    }

private:
    void Skip()
    {
        while (at_ < text_.size() && Space(text_[at_]))
            ++at_;
    }

    std::string Line() const
    {
        const auto upTo = text_.substr(0, std::min(at_, text_.size()));
        return std::to_string(1 + std::count(upTo.begin(), upTo.end(), '\n'));
    }

    // Walk and Item both enter lists here, so one limit bounds their recursion together: depths 0
    // to 63 pass, 64 is refused.
    void Open(int depth)
    {
        if (depth >= kMaxDepth)
            throw InputRefusal("expressions imbriquées trop profondément, ligne " + Line());
        ++at_;
    }

    void Close()
    {
        // The callers' loops stop at ')' or at the end of the text, so the end is the one failure
        // to test for.
        if (at_ >= text_.size())
            throw InputRefusal("parenthèse non fermée à la fin du fichier");
        ++at_;
    }

    // The list at at_, `level` levels inside the outer one, read without
    // being kept down to the level visited.
    void Walk(int level, int visited, const SExpressionVisitor& visit)
    {
        // With visited at 2, "(a (b (c 1)))" is walked through a and b, and (c 1) is visited with
        // the head "b".
        Open(level);
        std::string head;
        bool first = true;
        for (Skip(); at_ < text_.size() && text_[at_] != ')'; Skip(), first = false) {
            if (text_[at_] != '(') {
                std::string atom = Atom();
                // Only the first item can be the head; when it is a list, head stays empty.
                if (first)
                    head = std::move(atom);
            } else if (level + 1 == visited) {
                visit(head, Item(level + 1));
            } else {
                Walk(level + 1, visited, visit);
            }
        }
        Close();
    }

    SExpression Item(int depth)
    {
        SExpression item;
        if (text_[at_] == '(') {
            Open(depth);
            item.list = true;
            for (Skip(); at_ < text_.size() && text_[at_] != ')'; Skip())
                item.items.push_back(Item(depth + 1));
            Close();
        } else {
            item.atom = Atom();
        }
        return item;
    }

    // A word, or a quoted string without its quotes and escapes.
    std::string Atom()
    {
        std::string atom;
        if (text_[at_] != '"') {
            // Callers stop on neither a space nor a bracket, so at least one character is taken
            // and their loops advance.
            const size_t start = at_;
            while (at_ < text_.size() && text_[at_] != '(' && text_[at_] != ')' &&
                   !Space(text_[at_]))
                ++at_;
            return std::string(text_.substr(start, at_ - start));
        }
        // Each turn copies the run up to the next quote or backslash, then takes the escaped
        // character as it stands, so \" does not end the string.
        for (++at_; at_ < text_.size() && text_[at_] != '"'; ++at_) {
            const size_t plain = text_.find_first_of("\"\\", at_);
            const size_t end = plain == std::string_view::npos ? text_.size() : plain;
            atom.append(text_.substr(at_, end - at_));
            at_ = end;
            if (at_ >= text_.size() || text_[at_] == '"')
                break;
            if (at_ + 1 < text_.size())
                ++at_;
            atom += text_[at_];
        }
        if (at_ >= text_.size())
            throw InputRefusal("chaîne non fermée à la fin du fichier");
        ++at_;
        return atom;
    }

    // Not owned: the text must outlive the parser.
    std::string_view text_;
    size_t at_ = 0;
};

} // namespace

const std::string& SExpression::Head() const
{
    // Static, because the method returns a reference that must outlast the call.
    static const std::string none;
    return list && !items.empty() && !items.front().list ? items.front().atom : none;
}

const SExpression* SExpression::Find(std::string_view head) const
{
    // Only direct items are searched, not lists nested deeper.
    for (const SExpression& item : items)
        if (item.Head() == head)
            return &item;
    return nullptr;
}

std::string SExpression::Value(std::string_view head) const
{
    const SExpression* found = Find(head);
    return found && found->items.size() > 1 && !found->items[1].list ? found->items[1].atom : "";
}

std::string SExpressionHead(std::string_view text)
{
    return Parser(text).Head();
}

void VisitSExpression(std::string_view text, int depth, const SExpressionVisitor& visit)
{
    Parser(text).Whole(depth, visit);
}

} // namespace ravelpin::cli
