#include "TextFile.h"

#include <fstream>
#include <iterator>

namespace rescheck {

namespace {

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not a valid one
// (overlong forms, surrogates and code points above U+10FFFF are invalid too).
std::size_t utf8Length(const std::string& s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned int cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07u;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    }
    if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

}  // namespace

std::optional<TextFile> TextFile::read(const std::string& path, const std::string& name,
                                       std::vector<Issue>& issues) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        issues.push_back({name, 0, "cannot be read"});
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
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
        const std::size_t n = utf8Length(b, i);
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
    file.lines_.push_back(std::move(current));
    return file;
}

}  // namespace rescheck
