#pragma once
// UTF-8 helpers of the GUI. The game counts the "characters" of a text in UTF-16 code
// units (a character outside the Basic Multilingual Plane counts two), so lengths and cuts
// are offered in those units. Invalid bytes read as U+FFFD, one byte each, and count one.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// The code point at `pos` (advanced past it). Overlong forms, surrogates and values past
// U+10FFFF are invalid: they give U+FFFD and advance one byte.
char32_t decodeUtf8Multibyte(std::string_view text, std::size_t& pos);
inline char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
    const auto b = static_cast<unsigned char>(text[pos]);
    if (b < 0x80) {  // most text of the game's screens is digits and Latin
        ++pos;
        return b;
    }
    return decodeUtf8Multibyte(text, pos);
}
// The length (1 to 4) of the valid UTF-8 sequence starting at `pos`, or 0 where the bytes
// there are not one (by the same rules as decodeUtf8). For readers that split or check
// text without decoding it.
std::size_t utf8SequenceLength(std::string_view text, std::size_t pos);
// The text cut into its characters: each valid sequence, and each stray byte alone.
std::vector<std::string_view> utf8Characters(std::string_view text);
// Appends the UTF-8 form of `cp` (U+FFFD for a surrogate or a value past U+10FFFF).
void appendUtf8(std::string& out, char32_t cp);
// The text with every invalid byte replaced by U+FFFD (renderers need valid UTF-8).
std::string sanitizeUtf8(std::string_view text);

// UTF-16 code units of a code point (1 or 2) and of a text.
inline std::size_t utf16Units(char32_t cp) {
    return cp >= 0x10000 ? 2 : 1;
}
std::size_t utf16Length(std::string_view text);
// The longest leading part of `text` of at most `units` UTF-16 units; a character whose two
// units would cross the limit is left out whole.
std::string utf16Prefix(std::string_view text, std::size_t units);

// East Asian wide and full-width characters (CJK ideographs, kana, Hangul, full-width
// forms, CJK punctuation): text may wrap between any two of them.
bool isWideCharAbove(char32_t cp);  // the test for cp >= U+1100
inline bool isWideChar(char32_t cp) {
    return cp >= 0x1100 && isWideCharAbove(cp);
}

}  // namespace engine
