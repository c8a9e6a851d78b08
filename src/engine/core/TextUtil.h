#pragma once
// Small text helpers shared by the readers of settings, maps, colours, tags, tables and build
// lists.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine {

// The text without leading and trailing spaces, tabs and carriage returns.
inline std::string_view trimBlanks(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The value of one hexadecimal digit of either case, or -1 for any other character.
inline constexpr int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The character with an ASCII capital made small; every other byte as it is. (The same
// as std::tolower in the "C" locale the process keeps, without its int round trip.)
inline constexpr char toAsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The text with its ASCII capitals made small (schemes, host names, tag names).
inline std::string asciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = toAsciiLower(c);
    return out;
}

// True when the texts are equal but for the case of ASCII letters ("True" and "true").
inline constexpr bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (toAsciiLower(a[i]) != toAsciiLower(b[i])) return false;
    return true;
}

// The whole text read as a decimal int32: digits with an optional leading '-', nothing
// else (no '+', no blanks, no trailing characters). Nothing when the text is empty, is not
// such a number or is out of the int32 range.
inline std::optional<std::int32_t> parseWholeInt(std::string_view s) {
    if (s.empty()) return std::nullopt;
    std::int32_t v = 0;
    const char* end = s.data() + s.size();
    const auto [p, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc{} || p != end) return std::nullopt;
    return v;
}

// Which parts splitAt keeps.
enum class SplitParts {
    All,       // every part, empty ones too: "a,,b" is three parts and "" is one
    NonEmpty,  // the parts that are not empty
    Trimmed,   // each part with its blanks trimmed (as trimBlanks), then the non-empty ones
};

// The parts of `text` between occurrences of `separator`, in order, as `parts` says.
inline std::vector<std::string> splitAt(std::string_view text, char separator,
                                        SplitParts parts = SplitParts::All) {
    std::vector<std::string> out;
    for (;;) {
        const std::size_t at = text.find(separator);
        std::string_view part = text.substr(0, at);
        if (parts == SplitParts::Trimmed) part = trimBlanks(part);
        if (parts == SplitParts::All || !part.empty()) out.emplace_back(part);
        if (at == std::string_view::npos) return out;
        text.remove_prefix(at + 1);
    }
}

}  // namespace engine
