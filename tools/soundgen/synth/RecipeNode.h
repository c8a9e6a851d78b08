#pragma once
// The one reader of every sound recipe, score and voice file: a line is a node of
// whitespace-separated tokens ("quoted tokens" may hold spaces; a token starting with '#'
// starts a comment, so "F#5" is one token), and
// the lines indented under it are its children. Each node remembers its file and line so
// every complaint points at the place to fix. Sizes are bounded: a recipe is authored
// text, and a runaway file must fail with a message, not exhaust the build machine.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace soundgen {

// A problem in a recipe, with its place: "assets/sound/effects/pay.sfx:12: ...".
class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RecipeNode {
public:
    static constexpr std::size_t kMaxFileBytes = 1u << 20;  // largest recipe file
    static constexpr std::size_t kMaxLineChars = 8192;      // longest line
    static constexpr std::size_t kMaxTokens = 2048;         // tokens on one line
    static constexpr int kMaxDepth = 16;                    // nesting of children
    static constexpr std::size_t kMaxNodes = 100000;        // lines in one file

    // The top-level nodes of `text`; throws RecipeError on a malformed or oversized file.
    static std::vector<RecipeNode> parse(std::string_view text, const std::string& fileName);
    // Reads and parses a file; throws RecipeError when it cannot be read or parsed.
    static std::vector<RecipeNode> load(const std::filesystem::path& path);

    const std::string& key() const { return tokens_.front(); }  // the first token
    std::size_t size() const { return tokens_.size(); }         // tokens, the key included
    const std::string& token(std::size_t i) const;              // throws when missing
    const std::vector<std::string>& tokens() const { return tokens_; }
    const std::vector<RecipeNode>& children() const { return children_; }
    int line() const { return line_; }
    const std::string& file() const { return *file_; }

    // Token i as a number within [lo, hi]; throws with the key and the range otherwise.
    double number(std::size_t i, double lo, double hi) const;
    int integer(std::size_t i, int lo, int hi) const;
    // Throws unless the node has between `lo` and `hi` tokens after its key.
    void expectArgs(std::size_t lo, std::size_t hi) const;
    // Throws a RecipeError at this node's place.
    [[noreturn]] void fail(const std::string& message) const;
    // Throws "unrecognised attribute" for this node.
    [[noreturn]] void unknown() const;

private:
    std::vector<std::string> tokens_;
    std::vector<RecipeNode> children_;
    int line_ = 0;
    std::shared_ptr<const std::string> file_;

    friend class RecipeParser;
};

}  // namespace soundgen
