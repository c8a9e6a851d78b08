#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Utf8.h"

using engine::utf16Length;
using engine::utf16Prefix;

TEST(Utf8, Utf16LengthCountsUnitsNotBytesOrCodePoints) {
    struct Case {
        const char* text;
        std::size_t units;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"\xE5\xA4\xA7\xE5\xAF\x8C\xE7\xBF\x81", 3},  // three CJK ideographs, 9 bytes
        {"\xF0\x9F\x8E\xB2", 2},                      // U+1F3B2, a surrogate pair
        {"a\xF0\x9F\x8E\xB2z", 4},
        {"\xFF\xFE", 2},  // invalid bytes count one each
        {"\xE5\xA4", 2},  // a cut sequence: two invalid bytes
    };
    for (const auto& c : cases) EXPECT_EQ(utf16Length(c.text), c.units) << c.text;
}

TEST(Utf8, PrefixCutsAtUnitsAndNeverSplitsAPair) {
    const std::string mixed = "a\xE4\xB8\xAD\xF0\x9F\x8E\xB2z";  // a, U+4E2D, U+1F3B2, z = 5 units
    EXPECT_EQ(utf16Prefix(mixed, 0), "");
    EXPECT_EQ(utf16Prefix(mixed, 2), "a\xE4\xB8\xAD");
    EXPECT_EQ(utf16Prefix(mixed, 3), "a\xE4\xB8\xAD");  // the pair would cross the limit
    EXPECT_EQ(utf16Prefix(mixed, 4), "a\xE4\xB8\xAD\xF0\x9F\x8E\xB2");
    EXPECT_EQ(utf16Prefix(mixed, 99), mixed);
}

TEST(Utf8, DecodeRejectsOverlongSurrogatesAndOutOfRange) {
    for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"}) {
        std::size_t pos = 0;
        EXPECT_EQ(engine::decodeUtf8(bad, pos), engine::kReplacementChar) << bad;
        EXPECT_EQ(pos, 1u);
    }
    EXPECT_EQ(engine::sanitizeUtf8("ok\xFFok"), "ok\xEF\xBF\xBDok");
    EXPECT_EQ(engine::sanitizeUtf8("\xEF\xBF\xBD"), "\xEF\xBF\xBD");  // a real U+FFFD stays one
}

TEST(Utf8, SequenceLengthsAndCharactersFollowTheDecoder) {
    // Valid sequences of each length, then the invalid forms the decoder refuses, and a
    // sequence cut short by the end of the text.
    const std::string text = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x8E\xB2";
    EXPECT_EQ(engine::utf8SequenceLength(text, 0), 1u);
    EXPECT_EQ(engine::utf8SequenceLength(text, 1), 2u);
    EXPECT_EQ(engine::utf8SequenceLength(text, 3), 3u);
    EXPECT_EQ(engine::utf8SequenceLength(text, 6), 4u);
    EXPECT_EQ(engine::utf8SequenceLength(text, 7), 0u);            // a continuation byte
    EXPECT_EQ(engine::utf8SequenceLength(text, text.size()), 0u);  // past the end
    for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE4\xB8"})
        EXPECT_EQ(engine::utf8SequenceLength(bad, 0), 0u) << bad;

    const std::vector<std::string_view> chars = engine::utf8Characters(
        "a\xE4\xB8\xAD\xFF"
        "b\xE4");
    ASSERT_EQ(chars.size(), 5u);
    EXPECT_EQ(chars[1], "\xE4\xB8\xAD");
    EXPECT_EQ(chars[2], "\xFF");  // a stray byte stands alone
    EXPECT_EQ(chars[3], "b");
    EXPECT_EQ(chars[4], "\xE4");  // cut short: one byte, nothing swallowed
    EXPECT_TRUE(engine::utf8Characters("").empty());
}

TEST(Utf8, WideCharacters) {
    EXPECT_TRUE(engine::isWideChar(U'\u4E2D'));  // CJK ideograph
    EXPECT_TRUE(engine::isWideChar(U'\u3042'));  // hiragana
    EXPECT_TRUE(engine::isWideChar(U'\u300C'));  // 「
    EXPECT_TRUE(engine::isWideChar(U'\uFF1F'));  // full-width question mark
    EXPECT_TRUE(engine::isWideChar(U'\uAC00'));  // Hangul
    EXPECT_FALSE(engine::isWideChar(U'A'));
    EXPECT_FALSE(engine::isWideChar(U'\u00E9'));
    EXPECT_FALSE(engine::isWideChar(U'\uFF61'));  // half-width katakana punctuation
}
