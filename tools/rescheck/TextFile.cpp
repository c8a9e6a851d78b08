/*
 * Loads a text table and splits it into lines, reporting faults instead of repairing them. The
 * read method gathers the bytes in chunks up to a size limit and hands them to fromBytes, which
 * walks them once, cutting at line feeds and noting each kind of bad byte only the first time it
 * appears. Disk and size failures yield no table.
 */
#include "TextFile.h"

#include <fstream>
#include <iterator>

#include "engine/core/Utf8.h"

namespace rescheck {

std::optional<TextFile> TextFile::read(const std::string& path, const std::string& name,
                                       std::vector<Issue>& issues) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        issues.push_back({name, 0, "cannot be read"});
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    // A short final chunk makes the read fail while gcount is still above zero; testing both keeps
    // that tail, and the next round, with nothing read, ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > kMaxBytes) {
            issues.push_back({name, 0,
                              "is larger than " + std::to_string(kMaxBytes) +
                                  " bytes, which no table should be"});
            return std::nullopt;
        }
    }
    return fromBytes(std::move(bytes), name, issues);
}

TextFile TextFile::fromBytes(std::string bytes, const std::string& name,
                             std::vector<Issue>& issues) {
    TextFile file;
    file.name_ = name;
    file.bytes_ = std::move(bytes);
    const std::string& b = file.bytes_;

    if (b.size() >= 3 && b.compare(0, 3, "\xEF\xBB\xBF") == 0)
        issues.push_back({name, 1, "starts with a byte order mark; save it as UTF-8 without one"});

    int line = 1;
    bool reportedEncoding = false, reportedReturn = false, reportedNul = false;
    std::string current;
    for (std::size_t i = 0; i < b.size();) {
        const char c = b[i];
        if (c == '\n') {
            file.lines_.push_back(std::move(current));
            current.clear();
            ++line;
            ++i;
            if (file.lines_.size() > kMaxLines) {
                issues.push_back(
                    {name, line, "has more than " + std::to_string(kMaxLines) + " lines"});
                return file;
            }
            continue;
        }
        if (c == '\r' && !reportedReturn) {
            issues.push_back({name, line,
                              "has a carriage return: tables use LF line ends only (the game "
                              "keeps the CR as part of the text)"});
            reportedReturn = true;
        }
        if (c == '\0' && !reportedNul) {
            issues.push_back({name, line, "has a NUL byte"});
            reportedNul = true;
        }
        const std::size_t n = engine::utf8SequenceLength(b, i);
        // A bad byte is kept and stepped over alone, so the scan resumes at the very next byte and
        // later line numbers stay right.
        if (n == 0) {
            if (!reportedEncoding) issues.push_back({name, line, "is not valid UTF-8"});
            reportedEncoding = true;
            current.push_back(c);
            ++i;
            continue;
        }
        current.append(b, i, n);
        i += n;
    }
    // Pushed even when empty: "a\n" gives "a" and "", and an empty file gives one empty line, so a
    // full pass leaves at least one line.
    file.lines_.push_back(std::move(current));
    return file;
}

}  // namespace rescheck
