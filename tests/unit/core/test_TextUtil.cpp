#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/TextUtil.h"

TEST(TextUtil, CaseFoldingTouchesOnlyAsciiCapitals) {
    EXPECT_EQ(engine::asciiLower("HTTPS"), "https");
    EXPECT_EQ(engine::asciiLower("A-Z_09@[`{"), "a-z_09@[`{");  // the letters' neighbours stay
    // UTF-8 bytes are never folded, so a multi-byte character survives whole.
    EXPECT_EQ(engine::asciiLower("\xC3\x89T\xC3\x89"), "\xC3\x89t\xC3\x89");
    EXPECT_EQ(engine::asciiLower(""), "");

    struct Case {
        std::string_view a, b;
        bool equal;
    };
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
    for (char c : {'g', 'G', '/', ':', '@', '`', ' '}) EXPECT_EQ(engine::hexDigitValue(c), -1) << c;
}
