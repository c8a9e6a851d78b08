#include <gtest/gtest.h>

#include "SpriteFixture.h"
#include "engine/sprite/ExactKind.h"

using engine::Anchor;
using test::element;
using test::makeAtlas;

namespace {

// A game class derived from the sprite, like the board's bomb.
class DerivedSprite : public engine::SpriteRenderer {
    ENGINE_BEHAVIOUR(DerivedSprite, engine::SpriteRenderer)
};
ENGINE_OPS(DerivedSprite) {}

// Where the picture's top-left and bottom-right corners were drawn, in device pixels.
struct Corners {
    float x0, y0, x2, y2;
};
Corners corners(const engine::SpriteQuad& q) {
    return {q.corners[0].x, q.corners[0].y, q.corners[2].x, q.corners[2].y};
}

}  // namespace

TEST(SpriteRenderer, AnchorsPlaceThePictureAroundThePosition) {
    // A 40 x 20 picture at the scene origin; the window shows scene (0, 0) at pixel (480, 320).
    struct Case {
        Anchor anchor;
        float left, top;  // device pixels of the picture's top-left corner
    };
    const Case cases[] = {
        {Anchor::TopLeft, 480, 320},      {Anchor::TopCenter, 460, 320},
        {Anchor::TopRight, 440, 320},     {Anchor::MiddleLeft, 480, 310},
        {Anchor::MiddleCenter, 460, 310}, {Anchor::MiddleRight, 440, 310},
        {Anchor::BottomLeft, 480, 300},   {Anchor::BottomCenter, 460, 300},
        {Anchor::BottomRight, 440, 300},
    };
    for (const Case& c : cases) {
        test::SpriteScene s;
        auto& sp = s.sprite("s", makeAtlas({element("a@2x", 0, 0, 40, 20)}), "a@2x");
        sp.setAnchor(c.anchor);
        const auto& list = s.frame();
        ASSERT_EQ(list.quads.size(), 1u) << engine::anchorName(c.anchor);
        const Corners k = corners(list.quads[0]);
        EXPECT_FLOAT_EQ(k.x0, c.left) << engine::anchorName(c.anchor);
        EXPECT_FLOAT_EQ(k.y0, c.top) << engine::anchorName(c.anchor);
        EXPECT_FLOAT_EQ(k.x2, c.left + 40) << engine::anchorName(c.anchor);
        EXPECT_FLOAT_EQ(k.y2, c.top + 20) << engine::anchorName(c.anchor);
        // The bounds are the untrimmed picture, in scene units (y up).
        const engine::SceneRect b = sp.worldBounds();
        EXPECT_FLOAT_EQ(b.left, c.left - 480);
        EXPECT_FLOAT_EQ(b.top, 320 - c.top);
    }
}

TEST(SpriteRenderer, TrimmedPixelsSitWhereTheyWereInTheUntrimmedPicture) {
    test::SpriteScene s;
    // Untrimmed 100 x 80; the 60 x 50 trimmed pixels begin 10 right and 20 down, at (30, 40) of a
    // 128 x 128 texture.
    auto atlas = makeAtlas({element("tree@2x", 30, 40, 60, 50, 100, 80, 10, 20)}, 128, 128);
    auto& sp = s.sprite("tree", atlas, "tree@2x", {100, 50, 0});
    sp.setAnchor(Anchor::TopLeft);
    EXPECT_FLOAT_EQ(sp.width(), 100);  // the untrimmed size
    EXPECT_FLOAT_EQ(sp.height(), 80);
    const auto& list = s.frame();
    ASSERT_EQ(list.quads.size(), 1u);
    const auto& q = list.quads[0];
    // Untrimmed top-left at scene (100, 50) = pixel (580, 270); trimmed pixels at +10, +20.
    EXPECT_FLOAT_EQ(q.corners[0].x, 590);
    EXPECT_FLOAT_EQ(q.corners[0].y, 290);
    EXPECT_FLOAT_EQ(q.corners[2].x, 650);
    EXPECT_FLOAT_EQ(q.corners[2].y, 340);
    EXPECT_FLOAT_EQ(q.corners[0].u, 30.0f / 128);
    EXPECT_FLOAT_EQ(q.corners[0].v, 40.0f / 128);
    EXPECT_FLOAT_EQ(q.corners[2].u, 90.0f / 128);
    EXPECT_FLOAT_EQ(q.corners[2].v, 90.0f / 128);

    // A set size scales the trim offsets with the picture.
    sp.setSize(200, 160);
    const auto& scaled = s.frame();
    EXPECT_FLOAT_EQ(scaled.quads[0].corners[0].x, 600);
    EXPECT_FLOAT_EQ(scaled.quads[0].corners[0].y, 310);
    EXPECT_FLOAT_EQ(scaled.quads[0].corners[2].x, 720);
}

TEST(SpriteRenderer, NegativeXScaleMirrorsAboutThePosition) {
    test::SpriteScene s;
    auto atlas = makeAtlas({element("bank@2x", 0, 0, 30, 40, 50, 40, 5, 0)});
    auto& sp = s.sprite("bank", atlas, "bank@2x");
    sp.setAnchor(Anchor::TopLeft);
    sp.gameObject().localScale.x = -1;
    const auto& list = s.frame();
    ASSERT_EQ(list.quads.size(), 1u);
    const auto& q = list.quads[0];
    // The picture now extends left of the position; its left texture edge is drawn on the right.
    EXPECT_FLOAT_EQ(q.corners[0].x, 475);  // trimX 5 mirrored
    EXPECT_FLOAT_EQ(q.corners[1].x, 445);
    EXPECT_FLOAT_EQ(q.corners[0].u, 0);
    EXPECT_GT(q.corners[1].u, q.corners[0].u);
    // So the board adds the untrimmed width to put a mirrored picture back in its place.
    const engine::SceneRect b = sp.worldBounds();
    EXPECT_FLOAT_EQ(b.left, -50);
    EXPECT_FLOAT_EQ(b.right, 0);
}

TEST(SpriteRenderer, MissingElementKeepsItsNameAndDrawsNothing) {
    test::SpriteScene s;
    auto atlas = makeAtlas({element("a@2x", 0, 0, 10, 10)});
    auto& sp = s.sprite("s", atlas, "nope@2x");
    EXPECT_EQ(sp.elementName(), "nope@2x");
    EXPECT_EQ(sp.element(), nullptr);
    EXPECT_FLOAT_EQ(sp.width(), 0);
    EXPECT_TRUE(s.frame().quads.empty());
    auto& none = s.sprite("t", nullptr, "a@2x");  // no atlas at all
    EXPECT_EQ(none.element(), nullptr);
    EXPECT_TRUE(s.frame().quads.empty());
}

TEST(SpriteRenderer, DefaultElementIsTheFirstGivenUnlessSet) {
    test::SpriteScene s;
    auto atlas = makeAtlas({element("a@2x", 0, 0, 10, 10), element("b@2x", 10, 0, 20, 10)});
    auto& sp = s.sprite("s", atlas, "a@2x");
    sp.setElement("b@2x");
    EXPECT_EQ(sp.defaultElementName(), "a@2x");
    sp.showDefault();
    EXPECT_EQ(sp.elementName(), "a@2x");
    sp.setDefaultElement(atlas, "b@2x");
    sp.showDefault();
    EXPECT_EQ(sp.elementName(), "b@2x");
    EXPECT_FLOAT_EQ(sp.width(), 20);
}

TEST(SpriteRenderer, HiddenDisabledOrInactiveSpritesAreNotDrawnAndColourIsPassedOn) {
    test::SpriteScene s;
    auto atlas = makeAtlas({element("a@2x", 0, 0, 10, 10)});
    auto& a = s.sprite("a", atlas, "a@2x");
    auto& b = s.sprite("b", atlas, "a@2x");
    auto& c = s.sprite("c", atlas, "a@2x");
    auto& d = s.sprite("d", atlas, "a@2x");
    a.setColor({1, 0.5f, 0.25f, 0.4f});
    b.setVisible(false);
    c.setEnabled(false);
    d.gameObject().setActive(false);
    const auto& list = s.frame();
    ASSERT_EQ(test::drawnNames(list), std::vector<std::string>{"a"});
    EXPECT_EQ(list.quads[0].color, (engine::SpriteColor{1, 0.5f, 0.25f, 0.4f}));
    EXPECT_FALSE(b.isShown());
}

TEST(SpriteRenderer, ExactKindTellsADerivedSpriteApart) {
    test::SpriteScene s;
    auto& plain = s.h.rt().scene().createObject("plain").addComponent<engine::SpriteRenderer>();
    auto& derivedObj = s.h.rt().scene().createObject("bomb");
    auto& derived = derivedObj.addComponent<DerivedSprite>();
    EXPECT_TRUE(engine::isExactly<engine::SpriteRenderer>(plain));
    EXPECT_FALSE(engine::isExactly<engine::SpriteRenderer>(derived));
    EXPECT_TRUE(engine::isExactly<DerivedSprite>(derived));
    // The ordinary lookup still finds it as a sprite; the exact one does not.
    EXPECT_EQ(derivedObj.getComponent<engine::SpriteRenderer>(), &derived);
    EXPECT_EQ(engine::getExactComponent<engine::SpriteRenderer>(derivedObj), nullptr);
    EXPECT_EQ(engine::getExactComponent<engine::SpriteRenderer>(plain.gameObject()), &plain);
    EXPECT_EQ(derivedObj.getComponent("SpriteRenderer"), nullptr);
}
