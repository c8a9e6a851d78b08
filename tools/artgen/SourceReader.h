#pragma once
// The one reader of the art sources: a file of indented lines, each split into tokens, read
// into a tree by indentation (a line indented deeper than the one before is its child).
// Every node remembers its file and line, so any later complaint can point at it.
//
// Tokens on a line, separated by blanks:
//   word          a bare word: fill, 12, -3.5, #3A2E4A, map_2@2x, or a call alpha(ink, 0.5)
//   "text"        a quoted text; \" \\ and \n are escapes
//   (expr)        a parenthesised expression, kept whole (it may hold blanks and quotes)
//   key=value     a named token; the value is one of the three forms above
// A comment runs from "# " (a hash and a blank, or a hash at the end of the line) to the end
// of the line; "#" followed by anything else is part of a word (a colour). Tabs count as
// four columns of indentation.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ArtError.h"
#include "Expression.h"

namespace artgen {

enum class TokenKind { Word, Text, Group };

struct Token {
    TokenKind kind = TokenKind::Word;
    std::string text;  // a word, the unescaped text, or the expression inside the parentheses
    std::string key;   // set for key=value tokens
    ExprPtr expr;      // the token compiled as an expression (see Expression)
    bool named() const { return !key.empty(); }
};

struct SourceNode {
    SourceLocation where;
    int indent = 0;
    std::vector<Token> tokens;
    std::vector<std::shared_ptr<SourceNode>> children;
    std::string sourceText;  // this line and every line below it, as written (cache keys)
    // For "if c" and "elif c" everything after the word, for "let name v" everything after
    // the name, compiled as one expression (so "if side == "L"" needs no parentheses).
    ExprPtr tail;

    const std::string& head() const;  // the first token's text ("" for none)
};

using SourceNodePtr = std::shared_ptr<const SourceNode>;

class SourceReader {
public:
    static constexpr std::size_t kMaxFileBytes = 8u << 20;  // one source file
    static constexpr std::size_t kMaxLineBytes = 4096;
    static constexpr std::size_t kMaxTokensPerLine = 256;
    static constexpr std::size_t kMaxDepth = 32;

    // The top-level nodes of a text; `file` names it in messages. Throws ArtError.
    static std::vector<SourceNodePtr> parse(std::string_view text, const std::string& file);
    // Reads and parses a file. Throws ArtError.
    static std::vector<SourceNodePtr> read(const std::filesystem::path& file);

    // Splits one line (no line break) into tokens. Throws ArtError at `where`.
    static std::vector<Token> tokenize(std::string_view line, const SourceLocation& where);
};

}  // namespace artgen
