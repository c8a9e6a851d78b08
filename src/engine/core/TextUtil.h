#pragma once
// Small text helpers shared by the readers of settings, maps, colours, tags and build lists.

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

}  // namespace engine
