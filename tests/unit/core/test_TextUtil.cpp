/*
 * Checks the small text helpers, mostly through tables of input and expected result: ASCII case
 * folding, trimming, hex digits, strict integers and splitting. The rows favour the borders of
 * each rule, such as the characters next to a range, the limits of 32 bits and empty input. Each
 * failure message prints the input, so a bad row can be found.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TextUtil.h"

TEST(TextUtil, CaseFoldingTouchesOnlyAsciiCapitals) {
    EXPECT_EQ(engine::asciiLower("HTTPS"), "https");
    // In ASCII, '@' and '[' sit right beside 'A' and 'Z', and '`' and '{' beside 'a' and 'z'.
    // Setting bit 0x20 without a range check would turn '@' into '`' and '[' into '{'.
    EXPECT_EQ(engine::asciiLower("A-Z_09@[`{"), "a-z_09@[`{");  // the letters' neighbours stay
    // UTF-8 bytes are never folded, so a multi-byte character survives whole.
    EXPECT_EQ(engine::asciiLower("\xC3\x89T\xC3\x89"), "\xC3\x89t\xC3\x89");
    EXPECT_EQ(engine::asciiLower(""), "");

    struct Case {
        std::string_view a, b;
        bool equal;
    };
    // "[" and "{" differ only in bit 0x20, as do the last bytes of the two UTF-8 letters, so a
    // comparison that ignored that bit would wrongly call them equal.
    for (const auto& c : {Case{"True", "true", true}, Case{"Example.COM", "example.com", true},
                          Case{"", "", true}, Case{"true", "tru", false},
                          Case{"\xC3\x89", "\xC3\xA9", false},  // no folding beyond ASCII
                          Case{"[", "{", false}}) {
        EXPECT_EQ(engine::equalsNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    }
}

TEST(TextUtil, TrimAndHexDigits) {
    EXPECT_EQ(engine::trimBlanks(" \t key = v \r"), "key = v");
    EXPECT_EQ(engine::trimBlanks(" \t\r"), "");
    EXPECT_EQ(engine::trimBlanks("\nx\n"), "\nx\n");  // line breaks are the reader's business
    EXPECT_EQ(engine::hexDigitValue('0'), 0);
    EXPECT_EQ(engine::hexDigitValue('9'), 9);
    EXPECT_EQ(engine::hexDigitValue('a'), 10);
    EXPECT_EQ(engine::hexDigitValue('F'), 15);
    // These lie just outside the accepted ranges: '/' and ':' around the digits, '@' and '`'
    // before the letters, 'G' and 'g' after them. -1 cannot be mistaken for a digit, since those
    // give 0 to 15.
    for (char c : {'g', 'G', '/', ':', '@', '`', ' '}) EXPECT_EQ(engine::hexDigitValue(c), -1) << c;
}

TEST(TextUtil, WholeIntsAreReadStrictly) {
    struct Case {
        std::string_view text;
        std::optional<std::int32_t> value;
    };
    // The optional keeps a real 0 apart from a refusal. The lowest value is written as -2147483647
    // - 1 because 2147483648 does not fit a 32-bit int, so the minus sign would apply to a wider
    // type.
    for (const auto& c : {
             Case{"0", 0},
             Case{"42", 42},
             Case{"-7", -7},
             Case{"-0", 0},
             Case{"007", 7},
             Case{"2147483647", 2147483647},
             Case{"-2147483648", -2147483647 - 1},
             Case{"2147483648", std::nullopt},   // one over the range
             Case{"-2147483649", std::nullopt},  // one under
             Case{"99999999999999999999", std::nullopt},
             Case{"", std::nullopt},
             Case{"-", std::nullopt},
             Case{"+5", std::nullopt},  // no plus sign
             Case{" 5", std::nullopt},  // no blanks either side
             Case{"5 ", std::nullopt},
             Case{"5\r", std::nullopt},
             Case{"5x", std::nullopt},
             Case{"1.5", std::nullopt},
             Case{"0x10", std::nullopt},
             Case{"--5", std::nullopt},
         }) {
        EXPECT_EQ(engine::parseWholeInt(c.text), c.value) << '"' << c.text << '"';
    }
    // Only the view is read, not what follows it in memory.
    const std::string_view row = "12,34";
    // The view ends at the comma with no NUL after it, so a parser that looked for a terminator
    // would run on into ",34".
    EXPECT_EQ(engine::parseWholeInt(row.substr(0, 2)), 12);
}

TEST(TextUtil, SplitKeepsThePartsAsAsked) {
    using engine::SplitParts;
    using Parts = std::vector<std::string>;
    struct Case {
        std::string_view text;
        SplitParts parts;
        Parts expected;
    };
    // With All, n separators give n + 1 parts, so "" gives one empty part and "," gives two.
    // NonEmpty drops parts of length zero but keeps blank ones. Trimmed strips each part first and
    // then drops the empty ones, so " , " gives none.
    for (const auto& c : {
             Case{"a,b,c", SplitParts::All, Parts{"a", "b", "c"}},
             Case{"a,,b,", SplitParts::All, Parts{"a", "", "b", ""}},
             Case{",", SplitParts::All, Parts{"", ""}},
             Case{"", SplitParts::All, Parts{""}},
             Case{" a , b ", SplitParts::All, Parts{" a ", " b "}},
             Case{"a,,b,", SplitParts::NonEmpty, Parts{"a", "b"}},
             Case{",,", SplitParts::NonEmpty, Parts{}},
             Case{"", SplitParts::NonEmpty, Parts{}},
             Case{" a , b ", SplitParts::NonEmpty, Parts{" a ", " b "}},  // blanks are kept
             Case{" a ,\t, b c \r", SplitParts::Trimmed, Parts{"a", "b c"}},
             Case{" , ", SplitParts::Trimmed, Parts{}},
             Case{"", SplitParts::Trimmed, Parts{}},
         }) {
        EXPECT_EQ(engine::splitAt(c.text, ',', c.parts), c.expected)
            << '"' << c.text << "\" as " << static_cast<int>(c.parts);
    }
    EXPECT_EQ(engine::splitAt("C4+E4+G4", '+'), (Parts{"C4", "E4", "G4"}));  // All by default
    EXPECT_EQ(engine::splitAt("a,b", '+'), (Parts{"a,b"}));  // only the given separator
}
