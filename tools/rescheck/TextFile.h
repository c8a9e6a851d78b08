#pragma once
// A text table read the way the game reads it: the bytes split into lines at every line
// feed, so a final line feed yields a last, empty line. Reading also checks what the game
// silently relies on: valid UTF-8, no byte order mark, no carriage returns, no NUL bytes.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Issue.h"

namespace rescheck {

class TextFile {
public:
    static constexpr std::size_t kMaxBytes = 8u << 20;  // no table comes near this
    static constexpr std::size_t kMaxLines = 100000;

    // Reads `path` (shown as `name` in issues). Nothing when the file cannot be read or is
    // too large; encoding problems are reported and the lines are kept, so later checks
    // still run on the rest of the file.
    static std::optional<TextFile> read(const std::string& path, const std::string& name,
                                        std::vector<Issue>& issues);
    // Splits `bytes` the same way without touching the disk (used by read and by tests).
    static TextFile fromBytes(std::string bytes, const std::string& name,
                              std::vector<Issue>& issues);

    const std::string& name() const { return name_; }    // as shown in issues
    const std::string& bytes() const { return bytes_; }  // the whole file
    const std::vector<std::string>& lines() const { return lines_; }
    bool endsWithLineFeed() const { return !bytes_.empty() && bytes_.back() == '\n'; }

private:
    std::string name_;
    std::string bytes_;
    std::vector<std::string> lines_;
};

}  // namespace rescheck
