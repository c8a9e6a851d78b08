/*
 * Checks how a string becomes glyph quads: the measured width and height, where glyphs land for a
 * given anchor, and which characters draw nothing. TextScene builds a small atlas, gives it to one
 * text component and renders through SpriteScene, so the tests compare corners with the object's
 * own point at (480, 320), with y growing downwards.
 */
#include <gtest/gtest.h>

#include "SpriteFixture.h"
#include "engine/sprite/SpriteText.h"

using engine::Anchor;
using test::element;
using test::makeAtlas;

namespace {

struct TextScene {
    test::SpriteScene s;
    // Digits 20 wide and 30 high ("1" is narrow and trimmed), a short "-".
    engine::AtlasPtr font = makeAtlas(
        {element("num_0@2x", 0, 0, 20, 30), element("num_1@2x", 20, 0, 8, 30, 12, 30, 2, 0),
         element("num_2@2x", 40, 0, 20, 30), element("num_-@2x", 60, 0, 10, 10)},
        128, 64);
    // Initialised from s, so it has to be declared after it: members are set up in declaration
    // order.
    engine::SpriteText& text =
        s.h.rt().scene().createObject("count").addComponent<engine::SpriteText>();
    TextScene() { text.setFont(font, "num_"); }
    // Asks for a frame on every call, so the result reflects changes made since the last one;
    // subtracting 480 makes the values relative to the object's x.
    std::vector<float> lefts() {
        std::vector<float> v;
        for (const auto& q : s.frame().quads) v.push_back(q.corners[0].x - 480);
        return v;
    }
};

}  // namespace

TEST(SpriteText, GlyphsAdvanceByTheirUntrimmedWidthPlusSpacing) {
    TextScene t;
    t.text.setAnchor(Anchor::MiddleLeft);
    t.text.setText("102");
    EXPECT_FLOAT_EQ(t.text.width(), 20 + 12 + 20);
    EXPECT_FLOAT_EQ(t.text.height(), 30);
    EXPECT_EQ(t.lefts(),
              (std::vector<float>{2, 12, 32}));  // "1" is drawn 2 in from its 12-wide box
    // Spacing goes between glyphs and not after the last: three glyphs have two gaps, so the width
    // is 52 - 2 * 4 = 44 and the later lefts become 12 - 4 = 8 and 32 - 8 = 24.
    t.text.setSpacing(-4);
    EXPECT_FLOAT_EQ(t.text.width(), 52 - 8);
    EXPECT_EQ(t.lefts(), (std::vector<float>{2, 8, 24}));
}

TEST(SpriteText, AnchorPlacesTheBlockAndAlignsEachLine) {
    TextScene t;
    t.text.setText("20\n1");
    EXPECT_FLOAT_EQ(t.text.width(), 40);
    EXPECT_FLOAT_EQ(t.text.height(), 60);
    t.text.setAnchor(Anchor::TopCenter);
    const auto& list = t.s.frame();
    ASSERT_EQ(list.quads.size(), 3u);
    EXPECT_FLOAT_EQ(list.quads[0].corners[0].x, 480 - 20);  // first line spans the block
    EXPECT_FLOAT_EQ(list.quads[0].corners[0].y, 320);
    EXPECT_FLOAT_EQ(list.quads[2].corners[0].x, 480 - 6 + 2);  // the narrow line is centred
    EXPECT_FLOAT_EQ(list.quads[2].corners[0].y, 350);
    // Both lines now end at x 480, so the 12-wide box of "1" starts at 468 and its trimmed pixels
    // at 470.
    t.text.setAnchor(Anchor::BottomRight);
    const auto& right = t.s.frame();
    EXPECT_FLOAT_EQ(right.quads[2].corners[0].x, 480 - 12 + 2);
    EXPECT_FLOAT_EQ(right.quads[2].corners[2].y, 320);
}

TEST(SpriteText, ShortGlyphsStandOnTheLineAndUnknownCharactersAreLeftOut) {
    TextScene t;
    t.text.setAnchor(Anchor::TopLeft);
    // The x has no glyph and adds no width either: 10 + 20 = 30.
    t.text.setText("-x2");
    EXPECT_FLOAT_EQ(t.text.width(), 30);
    const auto& list = t.s.frame();
    ASSERT_EQ(list.quads.size(), 2u);
    EXPECT_FLOAT_EQ(list.quads[0].corners[2].y,
                    350);  // "-" is 10 high, at the bottom of the 30-high line
    EXPECT_FLOAT_EQ(list.quads[0].corners[0].y, 340);
    t.text.setText("");
    EXPECT_FLOAT_EQ(t.text.width(), 0);
    EXPECT_TRUE(t.s.frame().quads.empty());
    t.text.setText("\xE4\xB8\x80");  // a character with no glyph, read whole
    EXPECT_TRUE(t.s.frame().quads.empty());
}
