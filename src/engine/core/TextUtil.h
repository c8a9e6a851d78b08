#pragma once
// Small text helpers shared by the readers of settings, maps and build lists.

#include <string_view>

namespace engine {

// The text without leading and trailing spaces, tabs and carriage returns.
inline std::string_view trimBlanks(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace engine
