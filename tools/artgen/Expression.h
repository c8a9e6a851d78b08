#pragma once
// Expressions of the recipe language, compiled once from their source text and evaluated
// in a scope many times (a character's frames evaluate the same recipe thousands of times).
//
//   12  -3.5  "text {expr} more"  #FFCC00  name  f(a, b)  (a)
//   not a    a * b  a / b  a % b    a + b  a - b    a == b  a != b  a < b  a <= b  a > b
//   a >= b    a and b    a or b
//
// "+" joins texts when either side is a text. Inside quoted texts "{expr}" is replaced by
// the value's text ("{{" and "}}" are literal braces). A bare name is a variable, else a
// palette colour. The functions are listed in docs/art.md.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ArtError.h"
#include "Scope.h"
#include "Value.h"

namespace artgen {

struct ExprNode;
using ExprPtr = std::shared_ptr<const ExprNode>;

class Expression {
public:
    static constexpr std::size_t kMaxLength = 2048;
    static constexpr int kMaxDepth = 64;

    // The expression of a parenthesised group's inside. Throws ArtError at `where`.
    static ExprPtr compile(std::string_view source, const SourceLocation& where);
    // A quoted text with {expr} parts.
    static ExprPtr compileText(std::string_view text, const SourceLocation& where);
    // A bare word: a number, a #colour, a name, or else the word as a text.
    static ExprPtr compileWord(std::string_view word, const SourceLocation& where);

    // Evaluates; throws ArtError (at the place the expression was written) on a fault.
    static Value evaluate(const ExprNode& e, const Scope& scope);
};

// One node of a compiled expression.
struct ExprNode {
    enum class Op {
        Literal,
        Var,
        Call,
        Neg,
        Not,
        Mul,
        Div,
        Mod,
        Add,
        Sub,
        Eq,
        Ne,
        Lt,
        Le,
        Gt,
        Ge,
        And,
        Or,
        Concat
    };
    Op op = Op::Literal;
    Value literal;
    std::string name;  // variable or function
    std::vector<ExprPtr> args;
    SourceLocation where;
};

}  // namespace artgen
