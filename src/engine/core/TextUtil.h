#pragma once
// Small text helpers shared by the readers of settings, maps, colours, tags and build lists.

#include <string>
#include <string_view>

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

}  // namespace engine
