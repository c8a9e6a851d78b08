/*
 * Turns indented text into a tree of nodes whose tokens are already compiled as expressions. The
 * parser cuts the text into lines, measures each indent and has the rest tokenized; the tokenizer
 * hands quotes and parentheses to two small readers that return the index where scanning goes on.
 * A stack of open nodes then decides the parent of each line. Malformed input and exceeded limits
 * end the whole read with an ArtError, so no partial tree is returned.
 */
#include "SourceReader.h"

#include "FileIO.h"

namespace artgen {

const std::string& SourceNode::head() const {
    // Static, so the returned reference stays valid for a node without tokens.
    static const std::string none;
    return tokens.empty() ? none : tokens.front().text;
}

namespace {

bool isBlank(char c) {
    // The carriage return counts as a blank, so lines ending in CR LF leave no stray character in
    // their last token.
    return c == ' ' || c == '\t' || c == '\r';
}

bool isIdentStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isIdentChar(char c) {
    return isIdentStart(c) || (c >= '0' && c <= '9');
}

// A comment starts at "#" followed by a blank or the end of the line.
bool commentAt(std::string_view line, std::size_t i) {
    return line[i] == '#' && (i + 1 == line.size() || isBlank(line[i + 1]));
}

// Reads a quoted text starting at line[i] == '"'; returns the index after the closing quote.
std::size_t readQuoted(std::string_view line, std::size_t i, std::string& out,
                       const SourceLocation& where) {
    ++i;
    while (i < line.size()) {
        const char c = line[i];
        if (c == '"') return i + 1;
        if (c == '\\') {
            // A backslash as the last character of the line falls through to the "not closed"
            // error.
            if (i + 1 >= line.size()) break;
            const char e = line[i + 1];
            if (e == 'n') {
                out += '\n';
            } else if (e == '"' || e == '\\') {
                out += e;
            } else {
                throw ArtError(where, std::string("unknown escape \\") + e + " in a quoted text");
            }
            i += 2;
            continue;
        }
        out += c;
        ++i;
    }
    throw ArtError(where, "a quoted text is not closed");
}

// Reads a parenthesised group starting at line[i] == '('; returns the index after its ')'.
std::size_t readGroup(std::string_view line, std::size_t i, std::string& out,
                      const SourceLocation& where) {
    int depth = 0;
    const std::size_t start = i;
    while (i < line.size()) {
        const char c = line[i];
        if (c == '"') {
            std::string skipped;
            // Quoted texts are stepped over whole, so a parenthesis inside one does not change the
            // depth; the unescaped copy is dropped because the group keeps its source form.
            i = readQuoted(line, i, skipped, where);
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')') {
            --depth;
            if (depth == 0) {
                // Only the outermost pair is stripped: "(a (b) c)" gives "a (b) c".
                out = std::string(line.substr(start + 1, i - start - 1));
                return i + 1;
            }
        }
        ++i;
    }
    throw ArtError(where, "a parenthesis is not closed");
}

}  // namespace

std::vector<Token> SourceReader::tokenize(std::string_view line, const SourceLocation& where) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        if (commentAt(line, i)) break;
        if (tokens.size() >= kMaxTokensPerLine)
            throw ArtError(where, "too many tokens on one line");
        Token t;
        // key=value: an identifier directly followed by '='.
        std::size_t j = i;
        if (isIdentStart(line[j])) {
            while (j < line.size() && isIdentChar(line[j])) ++j;
            // A blank or the line's end after '=' means there is no key. Since `i` has not moved,
            // the whole run is then read as a word: "x=5" gives key "x" and word "5", while "x= 5"
            // gives the words "x=" and "5".
            if (j < line.size() && line[j] == '=' && j + 1 < line.size() && !isBlank(line[j + 1])) {
                t.key = std::string(line.substr(i, j - i));
                i = j + 1;
            }
        }
        if (line[i] == '"') {
            t.kind = TokenKind::Text;
            i = readQuoted(line, i, t.text, where);
        } else if (line[i] == '(') {
            t.kind = TokenKind::Group;
            i = readGroup(line, i, t.text, where);
        } else {
            t.kind = TokenKind::Word;
            const std::size_t s = i;
            while (i < line.size() && !isBlank(line[i])) {
                // A quote ends the word without a blank, so ab"c" fails the separator check below.
                if (line[i] == '"') break;
                if (line[i] == '(') {  // a call such as alpha(ink, 0.5): blanks inside belong to it
                    std::string inner;
                    // `inner` is unused; the word is cut from the line as one piece, so alpha(ink,
                    // 0.5) stays a single token with its parentheses.
                    i = readGroup(line, i, inner, where);
                    continue;
                }
                ++i;
            }
            t.text = std::string(line.substr(s, i - s));
            if (t.text.empty())
                throw ArtError(where, "unexpected character '" + std::string(1, line[i]) + "'");
        }
        // A comment may follow a closing quote or parenthesis directly; anything else needs a
        // blank first.
        if (i < line.size() && !isBlank(line[i]) && !commentAt(line, i))
            throw ArtError(where, "tokens must be separated by blanks");
        switch (t.kind) {
            case TokenKind::Word:
                t.expr = Expression::compileWord(t.text, where);
                break;
            case TokenKind::Text:
                t.expr = Expression::compileText(t.text, where);
                break;
            case TokenKind::Group:
                t.expr = Expression::compile(t.text, where);
                break;
        }
        tokens.push_back(std::move(t));
    }
    return tokens;
}

std::vector<SourceNodePtr> SourceReader::parse(std::string_view text, const std::string& file) {
    if (text.size() > kMaxFileBytes)
        throw ArtError({file, 0},
                       "file is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    std::vector<std::shared_ptr<SourceNode>> roots;
    std::vector<std::shared_ptr<SourceNode>> stack;  // the chain of open parents

    int lineNo = 0;
    std::size_t pos = 0;
    // Skips a UTF-8 byte order mark, which would otherwise become part of the first word.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
    // The test is <= so that an empty text, or the empty rest after a final line break, still
    // passes through once; the break at the bottom ends the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        ++lineNo;
        const SourceLocation where{file, lineNo};
        if (raw.size() > kMaxLineBytes)
            throw ArtError(where,
                           "line is longer than " + std::to_string(kMaxLineBytes) + " bytes");

        int indent = 0;
        std::size_t k = 0;
        while (k < raw.size() && (raw[k] == ' ' || raw[k] == '\t')) {
            // A tab adds four columns wherever it stands, without rounding to a tab stop: two
            // blanks and a tab make 6.
            indent += raw[k] == '\t' ? 4 : 1;
            ++k;
        }
        auto tokens = tokenize(raw.substr(k), where);
        // Blank and comment lines yield no tokens, so their indent closes no parent and they do
        // not enter any sourceText.
        if (!tokens.empty()) {
            auto node = std::make_shared<SourceNode>();
            node->where = where;
            node->indent = indent;
            node->tokens = std::move(tokens);
            const std::string& head = node->tokens[0].text;
            const std::size_t skip = head == "if" || head == "elif" ? 1 : head == "let" ? 2 : 0;
            // A quoted "if" is not a flow word, and a line with nothing after the skipped words,
            // such as "let x", keeps a null tail.
            if (skip > 0 && node->tokens[0].kind == TokenKind::Word && node->tokens.size() > skip) {
                // The rest of the line after `skip` words, comment cut off.
                std::string_view rest = raw.substr(k);
                // Each round drops one word and the blanks behind it: "let w 12 # wide" becomes "w
                // 12 # wide", then "12 # wide", and the loop below cuts it to "12 ".
                for (std::size_t w = 0; w < skip; ++w) {
                    std::size_t b = rest.find_first_of(" \t");
                    rest = b == std::string_view::npos ? std::string_view() : rest.substr(b);
                    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
                        rest.remove_prefix(1);
                }
                for (std::size_t c = 0; c < rest.size(); ++c) {
                    if (rest[c] == '"') {
                        std::string skipped;
                        // Minus one because the loop's ++c follows; jumping over the quote keeps a
                        // "# " inside it from cutting the expression.
                        c = readQuoted(rest, c, skipped, where) - 1;
                    } else if (commentAt(rest, c)) {
                        rest = rest.substr(0, c);
                        break;
                    }
                }
                // Compiled from the raw line, not from the tokens, so the spacing and quotes of
                // the condition or value are kept.
                node->tail = Expression::compile(rest, where);
            }
            while (!stack.empty() && stack.back()->indent >= indent) stack.pop_back();
            // Checked after closing finished nodes, so the limit counts nesting, not lines. With
            // indents 0, 4, 2 the third line closes the second and becomes a child of the first.
            if (stack.size() >= kMaxDepth) throw ArtError(where, "nested too deeply");
            if (stack.empty()) {
                roots.push_back(node);
            } else {
                stack.back()->children.push_back(node);
            }
            // Every open ancestor receives the line, so a change deep in a block also changes the
            // text of the nodes around it. The new node joins the stack afterwards and so does not
            // get its own line twice.
            for (auto& open : stack) {
                open->sourceText += raw;
                open->sourceText += '\n';
            }
            node->sourceText = std::string(raw) + "\n";
            stack.push_back(node);
        }
        if (end == text.size()) break;
        pos = end + 1;
    }
    // Converts to pointers to const: callers cannot alter the tree through them.
    return {roots.begin(), roots.end()};
}

std::vector<SourceNodePtr> SourceReader::read(const std::filesystem::path& file) {
    // The size limit is passed on to the file reader, and an empty result covers both failures
    // named in the message.
    auto text = FileIO::readText(file, kMaxFileBytes);
    if (!text)
        throw ArtError({file.string(), 0}, "cannot read the file (or it is larger than " +
                                               std::to_string(kMaxFileBytes) + " bytes)");
    return parse(*text, file.string());
}

}  // namespace artgen
