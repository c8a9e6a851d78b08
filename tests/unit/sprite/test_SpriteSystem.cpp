/*
 * Checks how the sprite system turns the scene into a sorted list of quads for the camera. Sprites
 * are placed in a scene, a frame is run, and the resulting list is examined for draw order, depth,
 * culling, clipping and camera data. The list belongs to the system and is read again after later
 * frames, so a test that compares two frames copies the first. Expected pixels follow from the
 * scene origin being at pixel (480, 320) while the camera is at its starting place.
 */
#include <gtest/gtest.h>

#include "SpriteFixture.h"
#include "engine/sprite/SoftClip.h"

using engine::Anchor;
using test::drawnNames;
using test::element;
using test::makeAtlas;

TEST(SpriteSystem, SmallerDepthIsDrawnLaterAndEqualDepthsKeepTheTreeOrder) {
    test::SpriteScene s;
    auto atlas = makeAtlas({element("a@2x", 0, 0, 10, 10)});
    s.sprite("back", atlas, "a@2x", {0, 0, 401});
    s.sprite("tieA", atlas, "a@2x", {0, 0, 250});
    s.sprite("front", atlas, "a@2x", {0, 0, 101});
    s.sprite("tieB", atlas, "a@2x", {0, 0, 250});
    auto& group = s.h.rt().scene().createObject("group");
    // The group sits at depth 0, so tieC still has world depth 250 and its place among the ties
    // comes from the group's position in the tree.
    s.sprite("tieC", atlas, "a@2x", {0, 0, 250}, &group);
    s.sprite("tieD", atlas, "a@2x", {0, 0, 250});
    const auto& list = s.frame();
    EXPECT_EQ(drawnNames(list),
              (std::vector<std::string>{"back", "tieA", "tieB", "tieC", "tieD", "front"}));
    // The order field must match the index in the sorted list, without gaps or repeats.
    for (std::uint32_t i = 0; i < list.quads.size(); ++i) EXPECT_EQ(list.quads[i].order, i);
    // The same order on every frame.
    EXPECT_EQ(drawnNames(s.frame()),
              (std::vector<std::string>{"back", "tieA", "tieB", "tieC", "tieD", "front"}));
}

TEST(SpriteSystem, BoardDepthStepsOfAThousandthSortInSinglePrecision) {
    test::SpriteScene s;
    auto atlas = makeAtlas({element("a@2x", 0, 0, 10, 10)});
    // The board's depths: about 401 for the background, steps of 0.001 between pieces on one cell.
    const float base = 101.0f + 0.001f * 3;
    // Pieces are added out of order, so the tree order cannot produce the expected result by
    // chance.
    s.sprite("piece2", atlas, "a@2x", {0, 0, base + 0.002f});
    s.sprite("piece0", atlas, "a@2x", {0, 0, base});
    s.sprite("piece1", atlas, "a@2x", {0, 0, base + 0.001f});
    s.sprite("bg", atlas, "a@2x", {0, 0, 401.0f});
    // Near 301 neighbouring float values are about 0.00003 apart, so the marker is a single step
    // deeper than the road. Comparing depths with a tolerance would make them a tie; here the tree
    // order would hide it, but the pieces above would not.
    s.sprite("marker", atlas, "a@2x", {0, 0, 301.00003f});
    s.sprite("road", atlas, "a@2x", {0, 0, 301.0f});
    EXPECT_EQ(drawnNames(s.frame()),
              (std::vector<std::string>{"bg", "marker", "road", "piece2", "piece1", "piece0"}));
}

TEST(SpriteSystem, DepthIsTheWorldZThroughParents) {
    test::SpriteScene s;
    auto atlas = makeAtlas({element("a@2x", 0, 0, 10, 10)});
    auto& container = s.h.rt().scene().createObject("scrollview");
    container.localPosition.z = 100;
    // Its own z of 5 is smaller than the 50 of "loose" and would put it in front; the container's
    // 100 sends it behind.
    s.sprite("child", atlas, "a@2x", {0, 0, 5}, &container);  // world z 105
    s.sprite("loose", atlas, "a@2x", {0, 0, 50});
    const auto& list = s.frame();
    EXPECT_EQ(drawnNames(list), (std::vector<std::string>{"child", "loose"}));
    EXPECT_FLOAT_EQ(list.quads[0].depth, 105);
}

TEST(SpriteSystem, InactiveObjectsHideTheirWholeSubtree) {
    test::SpriteScene s;
    auto atlas = makeAtlas({element("a@2x", 0, 0, 10, 10)});
    auto& parent = s.sprite("parent", atlas, "a@2x", {0, 0, 10});
    s.sprite("child", atlas, "a@2x", {0, 0, 5}, &parent.gameObject());
    EXPECT_EQ(s.frame().quads.size(), 2u);
    parent.gameObject().setActive(false);
    EXPECT_TRUE(s.frame().quads.empty());
    parent.gameObject().setActive(true);
    parent.setVisible(false);  // a hidden sprite does not hide its children
    EXPECT_EQ(drawnNames(s.frame()), std::vector<std::string>{"child"});
}

TEST(SpriteSystem, ChildrenOfTheCameraStayFixedOnScreen) {
    test::SpriteScene s;
    auto atlas = makeAtlas({element("ufo@2x", 0, 0, 20, 20)});
    s.sprite("ufo", atlas, "ufo@2x", {0, 20, 10}, &s.camObj);
    s.sprite("board", atlas, "ufo@2x", {0, 20, 200});
    // Copied because the next frame changes the list. The board sprite is deeper and comes first,
    // so the ufo is at index 1 here and at index 0 after the move.
    const auto before = s.frame().quads;
    s.camObj.localPosition = {800, -150, -10};
    const auto& after = s.frame();
    ASSERT_EQ(after.quads.size(), 1u);  // the board sprite went off screen to the left
    EXPECT_EQ(after.quads[0].object->name(), "ufo");
    EXPECT_FLOAT_EQ(after.quads[0].corners[0].x, before[1].corners[0].x);
    EXPECT_FLOAT_EQ(after.quads[0].corners[0].y, before[1].corners[0].y);
}

TEST(SpriteSystem, LeavesOutWhatIsOutsideTheWindowOrTheDepthRange) {
    test::SpriteScene s;
    auto atlas = makeAtlas({element("a@2x", 0, 0, 10, 10)});
    // Depth limits count from the camera: at z -10, "behind" is 10 units at its back, "near" is
    // 0.5 in front and "far" is 1210 away.
    s.camObj.localPosition.z = -10;
    s.sprite("left", atlas, "a@2x", {-490, 0, 100});  // x -495 .. -485: off the window
    s.sprite("edge", atlas, "a@2x", {-484, 0, 100});  // x -489 .. -479: partly in
    s.sprite("behind", atlas, "a@2x", {0, 0, -20});
    s.sprite("far", atlas, "a@2x", {0, 0, 1200});
    s.sprite("near", atlas, "a@2x", {0, 0, -9.5f});
    EXPECT_EQ(drawnNames(s.frame()), (std::vector<std::string>{"edge", "near"}));
}

TEST(SpriteSystem, SoftClipCutsQuadsAndTheirTextureCoordinates) {
    test::SpriteScene s;
    auto atlas = makeAtlas({element("strip@2x", 0, 0, 100, 10)}, 100, 100);
    auto& clipObj = s.h.rt().scene().createObject("clip");
    clipObj.localPosition = {0, 0, 50};
    clipObj.addComponent<engine::SoftClip>().setSize(40, 100);  // x -20 .. 20
    auto& inner = s.sprite("inner", atlas, "strip@2x", {0, 0, 0}, &clipObj);
    inner.setAnchor(Anchor::MiddleLeft);  // x 0 .. 100
    auto& mirrored = s.sprite("mirrored", atlas, "strip@2x", {0, 30, 0}, &clipObj);
    mirrored.setAnchor(Anchor::MiddleLeft);
    mirrored.gameObject().localScale.x = -1;  // x -100 .. 0
    // It spans x 150 to 250, wholly outside the clip, so no quad is left. The next sprite has the
    // same x but is not under the clip object, so it is drawn.
    s.sprite("outside", atlas, "strip@2x", {200, 0, 0}, &clipObj);
    s.sprite("free", atlas, "strip@2x", {200, 0, 60});

    // Reads the list of the last frame run, so call s.frame() after a change and before this. It
    // returns a copy, which stays valid when later frames rebuild the list.
    auto quadOf = [&s](const std::string& name) {
        for (const auto& q : s.sys().renderList().quads)
            if (q.object->name() == name) return q;
        ADD_FAILURE() << name << " was not drawn";
        return engine::SpriteQuad{};
    };
    const auto& list = s.frame();
    ASSERT_EQ(drawnNames(list), (std::vector<std::string>{"free", "inner", "mirrored"}));
    const auto a = quadOf("inner");
    EXPECT_FLOAT_EQ(a.corners[0].x, 480);
    EXPECT_FLOAT_EQ(a.corners[1].x, 500);
    EXPECT_FLOAT_EQ(a.corners[0].u, 0);
    EXPECT_FLOAT_EQ(a.corners[1].u, 0.2f);  // 20 of 100 pixels left
    const auto m = quadOf("mirrored");
    EXPECT_FLOAT_EQ(m.corners[0].x, 480);  // the picture's left edge, drawn on the right
    // The clip ends at x -20, pixel 460, so 20 of the 100 pixels remain. The cut falls on corner 1
    // because mirroring swaps the sides on screen but not the corner numbering.
    EXPECT_FLOAT_EQ(m.corners[1].x, 460);
    EXPECT_FLOAT_EQ(m.corners[1].u, 0.2f);

    // Nested clips intersect; a disabled clip cuts nothing.
    auto& inside = clipObj.createChild("inside");
    inside.addComponent<engine::SoftClip>().setSize(20, 100);  // x -10 .. 10
    inner.gameObject().setParent(&inside);
    s.frame();
    // The inner clip ends at x 10, so the right edge moves from pixel 500 to 490.
    EXPECT_FLOAT_EQ(quadOf("inner").corners[1].x, 490);
    clipObj.getComponent<engine::SoftClip>()->setEnabled(false);
    inside.getComponent<engine::SoftClip>()->setEnabled(false);
    s.frame();
    // With both clips off the full 100 pixels return: 480 + 100 = 580.
    EXPECT_FLOAT_EQ(quadOf("inner").corners[1].x, 580);
}

TEST(SpriteSystem, NoCameraMeansNothingToDraw) {
    // Uses the bare harness because SpriteScene brings a camera of its own.
    test::Harness h;
    auto atlas = makeAtlas({element("a@2x", 0, 0, 10, 10)});
    h.rt().scene().createObject("s").addComponent<engine::SpriteRenderer>().setSprite(atlas,
                                                                                      "a@2x");
    auto& sys = engine::SpriteSystem::of(h.rt());
    h.frames(1);
    EXPECT_FALSE(sys.renderList().hasCamera);
    EXPECT_TRUE(sys.renderList().quads.empty());
    auto& cam = h.rt().scene().createObject("cam").addComponent<engine::Camera>();
    cam.gameObject().localPosition.z = -10;
    cam.clearColor = {0.45f, 0.65f, 0.9f, 0.02f};
    h.frames(1);
    EXPECT_TRUE(sys.renderList().hasCamera);
    EXPECT_EQ(sys.renderList().clearColor, cam.clearColor);
    EXPECT_EQ(sys.renderList().screenWidth, 960);
    // The sprite has not been touched since the first frame; adding the camera is enough to get it
    // drawn.
    EXPECT_EQ(sys.renderList().quads.size(), 1u);
}
