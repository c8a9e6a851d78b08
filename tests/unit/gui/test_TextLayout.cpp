#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/FixedFontProvider.h"
#include "engine/gui/TextLayout.h"

using engine::FixedFontProvider;
using engine::TextLayout;

namespace {

// Size 20 with the fixed metrics: Latin 11 units, wide 20 units, lines 25 high.
std::vector<std::string> wrap(const std::string& text, float width, bool rich = false) {
    static const FixedFontProvider fonts;
    TextLayout t;
    t.layout(text, rich, fonts, 20, width);
    std::vector<std::string> out;
    for (const auto& l : t.lines()) out.emplace_back(t.lineText(l));
    return out;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(TextLayout, FixedMetrics) {
    const FixedFontProvider f;
    EXPECT_FLOAT_EQ(f.advance("ab", 20), 22);
    EXPECT_FLOAT_EQ(f.advance("\xE4\xB8\xAD", 20), 20);  // 中
    EXPECT_FLOAT_EQ(f.advance("\xEF\xBC\x9F", 30), 30);  // ？ full-width
    EXPECT_FLOAT_EQ(f.lineHeight(20), 25);
    EXPECT_FLOAT_EQ(f.lineHeight(30), 38);  // round(37.5)
}

TEST(TextLayout, LatinWrapsAtSpacesAndDropsTheSpaceAtTheBreak) {
    EXPECT_EQ(wrap("Hello world", 60), (Lines{"Hello", "world"}));
    EXPECT_EQ(wrap("aa bb", 30), (Lines{"aa", "bb"}));
    EXPECT_EQ(wrap("aa bb", 55), (Lines{"aa bb"}));             // exactly fits: 22 + 11 + 22
    EXPECT_EQ(wrap("aa   bb", 30), (Lines{"aa", "bb"}));        // a run of spaces at the break
    EXPECT_EQ(wrap("  indented", 200), (Lines{"  indented"}));  // a paragraph's own indent stays
}

TEST(TextLayout, ATooLongWordBreaksBetweenCharacters) {
    EXPECT_EQ(wrap("abcdefghij", 50), (Lines{"abcd", "efgh", "ij"}));
    EXPECT_EQ(wrap("x abcdefghij", 50), (Lines{"x", "abcd", "efgh", "ij"}));
    EXPECT_EQ(wrap("abc", 5), (Lines{"a", "b", "c"}));  // at least one character a line
}

TEST(TextLayout, MixedCjkAndLatinWrapBetweenCharacters) {
    // 大富翁Game中文: each ideograph is a unit; "Game" stays whole.
    EXPECT_EQ(wrap("\xE5\xA4\xA7\xE5\xAF\x8C\xE7\xBF\x81Game\xE4\xB8\xAD\xE6\x96\x87", 70),
              (Lines{"\xE5\xA4\xA7\xE5\xAF\x8C\xE7\xBF\x81", "Game\xE4\xB8\xAD", "\xE6\x96\x87"}));
    // 在Taipei的家 at 90 units: 在(20) Taipei(66) = 86; 的 would make 106.
    EXPECT_EQ(wrap("\xE5\x9C\xA8Taipei\xE7\x9A\x84\xE5\xAE\xB6", 90),
              (Lines{"\xE5\x9C\xA8Taipei", "\xE7\x9A\x84\xE5\xAE\xB6"}));
    // Pure CJK fills each line: 60 units take three ideographs.
    EXPECT_EQ(wrap("\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\xE5\x9B\x9B\xE4\xBA\x94", 60),
              (Lines{"\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89", "\xE5\x9B\x9B\xE4\xBA\x94"}));
}

TEST(TextLayout, ClosingPunctuationNeverStartsALineNorOpeningEndsOne) {
    // 中文字。 at 60: 。 stays with 字, so 字 moves down with it.
    EXPECT_EQ(wrap("\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE3\x80\x82", 60),
              (Lines{"\xE4\xB8\xAD\xE6\x96\x87", "\xE5\xAD\x97\xE3\x80\x82"}));
    // 中文「字」 at 60: 「 goes down with 字.
    EXPECT_EQ(wrap("\xE4\xB8\xAD\xE6\x96\x87\xE3\x80\x8C\xE5\xAD\x97\xE3\x80\x8D", 60),
              (Lines{"\xE4\xB8\xAD\xE6\x96\x87", "\xE3\x80\x8C\xE5\xAD\x97\xE3\x80\x8D"}));
}

TEST(TextLayout, LineBreaksAndNoWrap) {
    EXPECT_EQ(wrap("a\nb", 0), (Lines{"a", "b"}));
    EXPECT_EQ(wrap("a\n\nb", 100), (Lines{"a", "", "b"}));
    EXPECT_EQ(wrap("a\r\nb", 100), (Lines{"a", "b"}));
    EXPECT_EQ(wrap("Hello world", 0), (Lines{"Hello world"}));  // no width: no wrapping
    EXPECT_EQ(wrap("", 100), (Lines{""}));
}

TEST(TextLayout, WidthsAndHeight) {
    static const FixedFontProvider fonts;
    TextLayout t;
    t.layout("Hello world", false, fonts, 20, 60);
    ASSERT_EQ(t.lines().size(), 2u);
    EXPECT_FLOAT_EQ(t.lines()[0].width, 55);
    EXPECT_FLOAT_EQ(t.width(), 55);
    EXPECT_FLOAT_EQ(t.height(), 50);
}

TEST(TextLayout, ColourMarkup) {
    static const FixedFontProvider fonts;
    TextLayout t;
    t.layout("a<color=yellow>bc</color>d", true, fonts, 20, 0);
    EXPECT_EQ(t.text(), "abcd");
    ASSERT_EQ(t.spans().size(), 3u);
    EXPECT_FALSE(t.spans()[0].colored);
    EXPECT_TRUE(t.spans()[1].colored);
    EXPECT_EQ(t.spans()[1].color, (engine::GuiColor{1, 1, 0, 1}));
    EXPECT_EQ(t.spans()[1].begin, 1u);
    EXPECT_EQ(t.spans()[1].end, 3u);
    EXPECT_FALSE(t.spans()[2].colored);

    t.layout("<color=#FF000080>x<color=blue>y</color>z</color>", true, fonts, 20, 0);
    EXPECT_EQ(t.text(), "xyz");
    ASSERT_EQ(t.spans().size(), 3u);
    EXPECT_NEAR(t.spans()[0].color.a, 128.f / 255.f, 1e-6);
    EXPECT_EQ(t.spans()[1].color, (engine::GuiColor{0, 0, 1, 1}));
    EXPECT_EQ(t.spans()[2].color, t.spans()[0].color);  // the outer colour again

    // Not markup: other tags, unknown colours, a stray close, markup switched off.
    for (const char* literal : {"<b>x</b>", "<color=nope>x", "x</color>", "<color=red"}) {
        t.layout(literal, true, fonts, 20, 0);
        EXPECT_EQ(t.text(), literal);
    }
    t.layout("<color=red>x</color>", false, fonts, 20, 0);
    EXPECT_EQ(t.text(), "<color=red>x</color>");
}

TEST(TextLayout, MarkupIsNotMeasured) {
    static const FixedFontProvider fonts;
    TextLayout t;
    t.layout("<color=yellow>Hello</color> world", true, fonts, 20, 60);
    ASSERT_EQ(t.lines().size(), 2u);
    EXPECT_EQ(t.lineText(t.lines()[0]), "Hello");
    EXPECT_FLOAT_EQ(t.lines()[0].width, 55);
}

TEST(TextLayout, InvalidUtf8IsReplaced) {
    static const FixedFontProvider fonts;
    TextLayout t;
    t.layout(
        "a\xFF"
        "b",
        false, fonts, 20, 0);
    EXPECT_EQ(t.text(),
              "a\xEF\xBF\xBD"
              "b");
}
