/*
 * Decodes, splits, encodes and measures UTF-8 text under one set of validity rules. decodeAt holds
 * those rules and reports a length of 0 for anything invalid; the functions that walk a text turn
 * that 0 into a one-byte step, so they move forward on any input and resynchronise at the next
 * valid lead byte. The UTF-16 functions build on the same decoding and count units without
 * converting the text.
 */
#include "engine/core/Utf8.h"

#include <algorithm>

namespace engine {

namespace {

// The code point of the valid sequence at `pos` and its length, or length 0.
char32_t decodeAt(std::string_view text, std::size_t pos, std::size_t& len) {
    // The cast matters where char is signed: a byte such as 0xC3 would otherwise turn negative and
    // fail the mask tests below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    len = 0;
    if (pos >= text.size()) return kReplacementChar;
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        len = 1;
        return b0;
    }
    // `min` is the smallest code point that needs a sequence of n bytes; a smaller result means an
    // overlong form. The bytes C0 80 decode to 0, which is below 0x80, so they are rejected.
    std::size_t n = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        n = 2, cp = b0 & 0x1Fu, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3, cp = b0 & 0x0Fu, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4, cp = b0 & 0x07u, min = 0x10000;
    } else {
        // Continuation bytes (0x80 to 0xBF) and 0xF8 to 0xFF cannot start a sequence.
        return kReplacementChar;
    }
    if (pos + n > text.size()) return kReplacementChar;
    for (std::size_t i = 1; i < n; ++i) {
        const unsigned char bi = byte(pos + i);
        if ((bi & 0xC0) != 0x80) return kReplacementChar;
        // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes (0x03 << 6) |
        // 0x29 = 0xE9.
        cp = (cp << 6) | (bi & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacementChar;
    // Set only after every check has passed, so a nonzero length is what marks a sequence as
    // valid. The returned code point cannot do that, as U+FFFD may also be real text.
    len = n;
    return cp;
}

}  // namespace

char32_t decodeUtf8Multibyte(std::string_view text, std::size_t& pos) {
    std::size_t len = 0;
    const char32_t cp = decodeAt(text, pos, len);
    pos += len == 0 ? 1 : len;
    return cp;
}

std::size_t utf8SequenceLength(std::string_view text, std::size_t pos) {
    std::size_t len = 0;
    decodeAt(text, pos, len);
    return len;
}

std::vector<std::string_view> utf8Characters(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < text.size();) {
        // A stray byte has length 0 and is raised to 1, without which the loop would never
        // advance. The pieces are views into `text`, so its storage must outlive them.
        const std::size_t n = std::max<std::size_t>(1, utf8SequenceLength(text, i));
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// The lead byte carries the length mark and the top bits, and each later byte six more: U+20AC
// gives E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string sanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t cp = decodeUtf8(text, pos);
        // A U+FFFD already in the text is three bytes long (EF BF BD) and is copied as it stands;
        // only a one-byte advance marks an invalid byte. Each such byte grows to three, so the
        // result can outgrow the reserved size.
        if (cp == kReplacementChar && pos == start + 1 &&
            static_cast<unsigned char>(text[start]) >= 0x80)
            appendUtf8(out, kReplacementChar);  // an invalid byte
        else
            out.append(text.substr(start, pos - start));
    }
    return out;
}

std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    std::size_t pos = 0;
    while (pos < text.size()) units += utf16Units(decodeUtf8(text, pos));
    return units;
}

std::string utf16Prefix(std::string_view text, std::size_t units) {
    std::size_t used = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Decoding moves `next`, and `pos` follows only once the character fits. With a limit of
        // 2, "a" followed by U+1F600 uses 1 unit, then would need 3, so only "a" is returned.
        std::size_t next = pos;
        const std::size_t n = utf16Units(decodeUtf8(text, next));
        if (used + n > units) break;
        used += n;
        pos = next;
    }
    return std::string(text.substr(0, pos));
}

// The first range has no lower bound, so a Latin letter passed directly would count as wide. Call
// it through isWideChar, which filters out everything below U+1100.
bool isWideCharAbove(char32_t cp) {
    return (cp <= 0x115F) ||                  // Hangul Jamo initials
           (cp >= 0x2E80 && cp <= 0x303E) ||  // CJK radicals, Kangxi, CJK symbols and punctuation
           (cp >= 0x3041 &&
            cp <= 0x33FF) ||  // kana, Bopomofo, Hangul compatibility, CJK compatibility
           (cp >= 0x3400 && cp <= 0x4DBF) ||  // CJK extension A
           (cp >= 0x4E00 && cp <= 0x9FFF) ||  // CJK unified ideographs
           (cp >= 0xA000 && cp <= 0xA4CF) ||  // Yi
           (cp >= 0xAC00 && cp <= 0xD7A3) ||  // Hangul syllables
           (cp >= 0xF900 && cp <= 0xFAFF) ||  // CJK compatibility ideographs
           (cp >= 0xFE30 && cp <= 0xFE4F) ||  // CJK compatibility forms
           (cp >= 0xFF00 && cp <= 0xFF60) ||  // full-width forms
           (cp >= 0xFFE0 && cp <= 0xFFE6) ||  // full-width signs
           (cp >= 0x20000 && cp <= 0x3FFFD);  // CJK extensions B and beyond
}

}  // namespace engine
