// Image text from glyph strips (its alignment rules, quirks included), the label forms,
// outlined labels, stock labels and flat fills.

#include <vector>

#include "ShellFixture.h"

namespace shelltest {
namespace {

class BasicViewLabels : public ShellTest {
protected:
    // Ten cells across 200 pixels make each digit 20 x 10 and 0.1 wide in texture coordinates. The
    // positions expected below follow from these sizes.
    BasicViewLabels() { png("images/iPhone.lproj/digits@2x", 200, 10); }  // 10 cells of 20
    // The left edges of the glyph quads of the last pass.
    std::vector<float> glyphX() {
        std::vector<float> xs;
        for (const auto* q : quads("digits@2x")) xs.push_back(q->corners[0].x);
        return xs;
    }
    // Corner 1 is the top right one. At least one glyph must have been drawn in the last pass,
    // since back() needs a quad to return.
    float lastGlyphEnd() { return quads("digits@2x").back()->corners[1].x; }
    // Draws once with `body` and returns the view.
    ProbeView& drawOnce(std::function<void(ProbeView&)> body) {
        auto& v = add<ViewA>();
        // The view keeps the body after this returns, so locals it captures by reference must
        // still exist if a test runs further frames.
        v.draw = std::move(body);
        frames(1);
        return v;
    }
};

TEST_F(BasicViewLabels, GlyphStripTextAlignments) {
    struct Case {
        game::TextAlignment align;
        int space;
        float scale;
        std::vector<float> xs;
        float end;
    };
    // A glyph advances by its scaled width plus the space. Centred with 2 between, three glyphs
    // take 3 * 20 + 2 * 2 = 64, so they start at 100 - 32 = 68 and step by 22. At scale 0.7 the
    // cells are 14 wide and follow each other without the -4, giving 100, 114 and 128.
    const Case cases[] = {
        {game::TextAlignment::Center, 2, 1, {68, 90, 112}, 132},
        {game::TextAlignment::Right, 2, 1, {32, 54, 76}, 96},         // ends 2d short of x
        {game::TextAlignment::Right, -4, 1, {56, 72, 88}, 108},       // and past x for d < 0
        {game::TextAlignment::Left, -4, 0.7f, {100, 114, 128}, 142},  // 0.7 gives no gap
    };
    // The draw body captures these by reference, so one view serves all the rows: each row changes
    // them and the next frame draws with the new values.
    game::TextAlignment align{};
    int space = 0;
    float scale = 1;
    auto& v = add<ViewA>();
    v.draw = [&](ProbeView& p) {
        // The cell is the character's code less the 48 passed here: "1" has code 49 and so takes
        // cell 1, from 0.1 to 0.2 of the strip's width.
        p.drawText({100, 50}, {10, 1}, space, "123", p.loadImage("digits"), 48, align, scale);
    };
    for (const Case& c : cases) {
        align = c.align;
        space = c.space;
        scale = c.scale;
        frames(1);
        const auto xs = glyphX();
        ASSERT_EQ(xs.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(xs[i], c.xs[i], 1e-4) << i;
        EXPECT_NEAR(lastGlyphEnd(), c.end, 1e-4);
    }
    // "1" is the second cell of the strip.
    const auto* first = quads("digits@2x").front();
    EXPECT_NEAR(first->uv.u0, 0.1f, 1e-6);
    EXPECT_NEAR(first->uv.u1, 0.2f, 1e-6);
}

TEST_F(BasicViewLabels, NumbersAndEmptyText) {
    Rect r;
    drawOnce([&](ProbeView& p) {
        r = p.drawNumber(10, 20, 705, "digits");
        // The empty text must add no quads, or glyphX below would hold more than the three digits
        // of the number.
        p.drawText({0, 0}, {10, 1}, 0, "", p.loadImage("digits"), 48, game::TextAlignment::Left);
    });
    EXPECT_EQ(glyphX(), (std::vector<float>{10, 30, 50}));
    // Three digits of 20 without gaps give the width 60, and the height is that of the strip.
    EXPECT_EQ(r, (Rect{10, 20, 60, 10}));
}

TEST_F(BasicViewLabels, LabelFormsSetTheViewsStyle) {
    auto& v = drawOnce([](ProbeView& p) {
        p.Label(Rect{0, 0, 200, 40}, "sized", Color{1, 0, 0, 1}, 24.9f, TextAnchor::LowerRight);
        // The form that takes a point lays the text out in a rect of the design screen's size
        // starting there, so it can reach past the screen's edge.
        p.Label(10, 10, "point", Color::white());
        p.Label(Rect{0, 100, 200, 40}, "default", Color::white(), TextAnchor::UpperLeft);
        p.Label(Rect{0, 200, 200, 40}, "", Color::white(), TextAnchor::UpperLeft);
    });
    const auto* sized = test::findLabel(record(), "sized");
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->fontSize, 24);  // the whole part
    EXPECT_EQ(sized->color, (Color{1, 0, 0, 1}));
    const auto* point = test::findLabel(record(), "point");
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->rect, (Rect{10, 10, 960, 640}));  // wraps at 970
    EXPECT_EQ(point->fontSize, 30);
    EXPECT_EQ(test::findLabel(record(), "default")->fontSize, 30);  // currentFontSize
    EXPECT_EQ(record().labels.size(), 3u);                          // an empty text draws nothing
    EXPECT_TRUE(v.LabelStyle().wordWrap);
    // The style belongs to the view and outlasts the call. The first label set LowerRight and the
    // later ones wrote over it.
    EXPECT_EQ(v.LabelStyle().alignment, TextAnchor::UpperLeft);  // kept from the last call
}

TEST_F(BasicViewLabels, BlackBorderDrawsEightBlackCopiesThenTheTextAndLeavesWhite) {
    Color after;
    drawOnce([&](ProbeView& p) {
        p.BlackBorderLabel(Rect{100, 100, 300, 50}, "Bid", TextAnchor::MiddleCenter);
        after = p.gui().color();
    });
    std::vector<const engine::DrawnLabel*> bids;
    // Labels are recorded in the order they were drawn, so the index tells what lies on top. The
    // pointers lead into the record of this pass and shouldn't be used after another frame.
    for (const auto& l : record().labels)
        if (l.text == "Bid") bids.push_back(&l);
    ASSERT_EQ(bids.size(), 9u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bids[i]->color, Color::black());
    EXPECT_EQ(bids[8]->color, Color::white());
    // The first copy is shifted by 2 along one axis and the fifth by 1 along both. The white text
    // comes last, at the rect that was asked for, so it covers the copies.
    EXPECT_EQ(bids[0]->rect, (Rect{102, 100, 300, 50}));
    EXPECT_EQ(bids[4]->rect, (Rect{101, 101, 300, 50}));
    EXPECT_EQ(bids[8]->rect, (Rect{100, 100, 300, 50}));
    EXPECT_EQ(after, Color::white());
}

TEST_F(BasicViewLabels, StockLabelsByLengthAndState) {
    drawOnce([](ProbeView& p) {
        // Eight characters against nine: the two texts stand on either side of the length at which
        // the label changes style.
        p.StockLabel(Rect{0, 0, 100, 30}, "12345678");
        p.StockLabel(Rect{0, 40, 100, 30}, "123456789");
        // A stock at its limit gets white text on a filled red box, while one that merely rises
        // gets red text.
        p.StockLabel(Rect{0, 80, 100, 30}, "up", game::LimitUp);
        p.StockLabel(Rect{0, 120, 100, 30}, "rise", game::Rise);
        p.StockLabel(Rect{0, 160, 100, 30}, "odd", static_cast<game::StockState>(9));
    });
    EXPECT_EQ(test::findLabel(record(), "12345678")->fontSize, 30);  // the view's style
    EXPECT_EQ(test::findLabel(record(), "123456789")->fontSize,
              engine::GuiSkin::builtIn().toggle.fontSize);  // the skin's toggle style
    EXPECT_EQ(test::findLabel(record(), "up")->color, Color::white());
    const auto* box = quad("simpleColor");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(test::findLabel(record(), "rise")->color, (Color{1, 0, 0, 1}));
    // A state the label has no look for draws no text, not even in the default style.
    EXPECT_EQ(test::findLabel(record(), "odd"), nullptr);
}

TEST_F(BasicViewLabels, FillLeavesTheTintWhite) {
    Color after;
    drawOnce([&](ProbeView& p) {
        p.gui().setColor({0.5f, 0.5f, 0.5f, 0.5f});
        // Unlike drawTintImage, fillRect doesn't bring back the colour set before it. Code that
        // draws tinted after a fill has to set its colour again.
        p.fillRect(Rect{0, 0, 10, 10}, {0, 0, 1, 1});
        after = p.gui().color();
    });
    EXPECT_EQ(quad("simpleColor")->color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(after, Color::white());
}

TEST_F(BasicViewLabels, DebugModeFillsTheRectFirst) {
    auto& v = add<ViewA>();
    // In debug mode a label's rect is filled with half-transparent grey, which makes its extent
    // visible.
    v.isDebug = true;
    v.draw = [](ProbeView& p) {
        p.Label(Rect{5, 5, 50, 20}, "dbg", Color::white(), TextAnchor::UpperLeft);
    };
    frames(1);
    const auto* fill = quad("simpleColor");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->color, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

}  // namespace
}  // namespace shelltest
