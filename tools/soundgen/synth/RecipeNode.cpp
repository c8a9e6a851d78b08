/*
 * Turns indented text into a tree of nodes, each holding the tokens of one line and the lines
 * indented beneath it. The parser goes through the text once, keeping a stack of the sibling lists
 * still open, and its indentation decides which list a line joins. Readers then take typed values
 * from a node by position, with the key at 0 and the first value at 1. Any problem, in the layout
 * or in a value, ends as a RecipeError naming the file and line, which is why each node carries
 * both.
 */
#include "synth/RecipeNode.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <sstream>

#include "engine/core/FileRead.h"

namespace soundgen {

class RecipeParser {
public:
    // The text is only viewed, so it must outlive the parser. The file name is shared by all nodes
    // instead of being copied into each.
    RecipeParser(std::string_view text, const std::string& fileName)
        : text_(text), file_(std::make_shared<const std::string>(fileName)) {}

    std::vector<RecipeNode> run() {
        if (text_.size() > RecipeNode::kMaxFileBytes) fail(0, "file is larger than 1 MiB");
        // Each open list of siblings: the indentation of its lines (-1 until its first line)
        // and the indentation of the node that owns it.
        struct Frame {
            int indent;
            int parentIndent;
            std::vector<RecipeNode>* list;
        };
        std::vector<RecipeNode> roots;
        // The root list has a parent indentation of -1, so the first line may start at any column,
        // and that column then holds for all top-level lines.
        std::vector<Frame> stack{{-1, -1, &roots}};
        std::size_t pos = 0;
        int lineNo = 0;
        std::size_t nodes = 0;
        while (pos < text_.size()) {
            std::size_t end = text_.find('\n', pos);
            if (end == std::string_view::npos) end = text_.size();
            std::string_view line = text_.substr(pos, end - pos);
            pos = end + 1;
            ++lineNo;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (line.size() > RecipeNode::kMaxLineChars)
                fail(lineNo, "line is longer than 8192 characters");
            std::size_t indent = 0;
            while (indent < line.size() && (line[indent] == ' ' || line[indent] == '\t')) {
                // Checked before blank lines are skipped, so a tab in the indentation of a blank
                // or comment line is an error too.
                if (line[indent] == '\t') fail(lineNo, "indent with spaces, not tabs");
                ++indent;
            }
            std::vector<std::string> tokens = tokenize(line.substr(indent), lineNo);
            // Blank and comment lines leave the stack untouched, whatever their indentation.
            if (tokens.empty()) continue;
            if (++nodes > RecipeNode::kMaxNodes) fail(lineNo, "more than 100000 lines");
            const int ind = static_cast<int>(indent);
            // Closes lists until one fits the line. With indentations 0, 2, 2, 0 the second line
            // opens a child list at 2, the third drops the second's empty list and joins it, and
            // the fourth closes that list and returns to the roots. After 0 and 2, a line at 1
            // fits neither list and fails.
            while (true) {
                Frame& top = stack.back();
                if (top.indent == -1) {
                    if (ind > top.parentIndent) {
                        top.indent = ind;  // the first child of the node above
                        break;
                    }
                    stack.pop_back();  // that node has no (more) children
                    continue;
                }
                if (ind == top.indent) break;
                // The root list is never popped, so a line left of the first top-level line fails
                // instead of emptying the stack.
                if (ind < top.indent && stack.size() > 1) {
                    stack.pop_back();
                    continue;
                }
                fail(lineNo, "indentation does not match an enclosing line");
            }
            // The stack has one entry per level here, so top-level nodes count as depth 1.
            if (static_cast<int>(stack.size()) > RecipeNode::kMaxDepth)
                fail(lineNo, "nested more than 16 deep");
            RecipeNode node;
            node.tokens_ = std::move(tokens);
            node.line_ = lineNo;
            node.file_ = file_;
            std::vector<RecipeNode>* list = stack.back().list;
            // This may move the earlier siblings in memory, but the entries pointing into them
            // have already been popped, so no pointer on the stack goes stale.
            list->push_back(std::move(node));
            // Each node gets an open child list, dropped again if the next line is not indented
            // deeper.
            stack.push_back({-1, ind, &list->back().children_});
        }
        return roots;
    }

private:
    std::vector<std::string> tokenize(std::string_view s, int lineNo) {
        std::vector<std::string> out;
        std::size_t i = 0;
        while (i < s.size()) {
            if (s[i] == ' ') {
                ++i;
                continue;
            }
            if (s[i] == '#') break;
            std::string token;
            // Quotes keep spaces and '#' inside a token and allow an empty one. There are no
            // escapes, so a quoted token cannot contain a quote.
            if (s[i] == '"') {
                const std::size_t close = s.find('"', i + 1);
                if (close == std::string_view::npos) fail(lineNo, "unclosed quote");
                token = std::string(s.substr(i + 1, close - i - 1));
                i = close + 1;
            } else {
                // '#' opens a comment only where a token would start, so "F#5" is a note.
                const std::size_t stop = s.find(' ', i);
                const std::size_t e = stop == std::string_view::npos ? s.size() : stop;
                token = std::string(s.substr(i, e - i));
                i = e;
            }
            out.push_back(std::move(token));
            if (out.size() > RecipeNode::kMaxTokens)
                fail(lineNo, "more than 2048 tokens on a line");
        }
        return out;
    }

    [[noreturn]] void fail(int lineNo, const std::string& message) {
        throw RecipeError(*file_ + ":" + std::to_string(lineNo) + ": " + message);
    }

    std::string_view text_;
    std::shared_ptr<const std::string> file_;
};

std::vector<RecipeNode> RecipeNode::parse(std::string_view text, const std::string& fileName) {
    return RecipeParser(text, fileName).run();
}

std::vector<RecipeNode> RecipeNode::load(const std::filesystem::path& path) {
    std::string text;
    std::string why;
    // The size limit is applied while reading, before the text reaches the parser.
    if (!engine::readFileBounded(path, kMaxFileBytes, text, why))
        throw RecipeError(path.string() + ": " + why);
    return parse(text, path.string());
}

const std::string& RecipeNode::token(std::size_t i) const {
    if (i >= tokens_.size()) fail("\"" + key() + "\" needs more values");
    return tokens_[i];
}

double RecipeNode::number(std::size_t i, double lo, double hi) const {
    const std::string& t = token(i);
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The whole token must be used up, so "12x" fails although it begins with a number. The finite
    // test is needed because from_chars also accepts "inf" and "nan".
    if (ec != std::errc() || ptr != t.data() + t.size() || !std::isfinite(value)) {
        fail("\"" + key() + "\": \"" + t + "\" is not a number");
    }
    if (value < lo || value > hi) {
        std::ostringstream msg;
        msg << "\"" << key() << "\": " << t << " is outside " << lo << " to " << hi;
        fail(msg.str());
    }
    return value;
}

int RecipeNode::integer(std::size_t i, int lo, int hi) const {
    const double v = number(i, lo, hi);
    // Tested by value and not by spelling: "3.0" is accepted as 3, "3.5" is not.
    if (v != std::floor(v)) fail("\"" + key() + "\": \"" + token(i) + "\" is not a whole number");
    return static_cast<int>(v);
}

void RecipeNode::expectArgs(std::size_t lo, std::size_t hi) const {
    // The key is not counted: "level -20" has one value. The subtraction cannot wrap for parsed
    // nodes, since lines without tokens make no node.
    const std::size_t n = tokens_.size() - 1;
    if (n < lo || n > hi) {
        std::ostringstream msg;
        msg << "\"" << key() << "\" takes ";
        if (lo == hi)
            msg << lo;
        else
            msg << lo << " to " << hi;
        msg << " values, not " << n;
        fail(msg.str());
    }
}

// Throws in every case, so callers need no return after it.
void RecipeNode::fail(const std::string& message) const {
    throw RecipeError(*file_ + ":" + std::to_string(line_) + ": " + message);
}

void RecipeNode::unknown() const {
    fail("unrecognised attribute \"" + key() + "\"");
}

}  // namespace soundgen
