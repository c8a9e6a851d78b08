#include <gtest/gtest.h>

#include "SpriteFixture.h"
#include "engine/sprite/BoxCollider.h"

using engine::Anchor;
using engine::BoxCollider;
using test::element;
using test::makeAtlas;

namespace {

// A touch sprite: a top-left sprite of w x h at design point (x, y) and depth z, with the
// collider the board gives its road tiles.
engine::GameObject& touchSprite(test::SpriteScene& s, const std::string& name, float x, float y,
                                float z, const engine::AtlasPtr& atlas, const std::string& el,
                                engine::GameObject* parent = nullptr) {
    auto& sp = s.sprite(name, atlas, el, engine::designToScene(x, y, z), parent);
    sp.setAnchor(Anchor::TopLeft);
    sp.gameObject().addComponent<BoxCollider>().fitSprite(sp);
    return sp.gameObject();
}

// Device pixel (y up) of a design point, for the camera at the origin in a 960 x 640 window.
float upY(float designY) {
    return 640 - designY;
}

}  // namespace

TEST(BoxCollider, FitsTheTouchSpriteByItsAnchor) {
    struct Case {
        Anchor anchor;
        float cx, cy;
    };
    // An untrimmed 93 x 47 picture: integer halves 46 and 23.
    const Case cases[] = {{Anchor::TopLeft, 46, -23},
                          {Anchor::TopCenter, 0, -23},
                          {Anchor::MiddleCenter, 0, 0},
                          {Anchor::BottomRight, 0, 0},
                          {Anchor::MiddleLeft, 0, 0}};
    for (const Case& c : cases) {
        test::SpriteScene s;
        auto& sp = s.sprite("s", makeAtlas({element("a@2x", 0, 0, 61, 31, 93, 47, 4, 2)}), "a@2x");
        sp.setAnchor(c.anchor);
        auto& box = sp.gameObject().addComponent<BoxCollider>();
        box.center.z = 0.05f;  // the collider keeps its own depth
        box.fitSprite(sp);
        EXPECT_FLOAT_EQ(box.center.x, c.cx) << engine::anchorName(c.anchor);
        EXPECT_FLOAT_EQ(box.center.y, c.cy) << engine::anchorName(c.anchor);
        EXPECT_FLOAT_EQ(box.center.z, 0.05f);
        EXPECT_FLOAT_EQ(box.size.x, 93 * 0.8f);
        EXPECT_FLOAT_EQ(box.size.y, 47 * 0.8f);
        EXPECT_FLOAT_EQ(box.size.z, 0.2f);
    }
}

TEST(Camera, PickTakesTheNearestColliderAlongZ) {
    test::SpriteScene s;
    auto atlas = makeAtlas({element("tile@2x", 0, 0, 184, 92)});
    // Overlapping diamond tiles: the lower row is nearer (smaller z). Made far-first and
    // near-first.
    touchSprite(s, "imgRoad (0,0)", 100, 100, 401.0f, atlas, "tile@2x");
    touchSprite(s, "imgRoad (0,1)", 150, 130, 400.0f, atlas, "tile@2x");
    touchSprite(s, "imgRoad (1,1)", 120, 120, 399.99f, atlas, "tile@2x");
    s.h.frames(1);
    // A point inside all three boxes.
    engine::GameObject* hit = s.cam.pick(200, upY(150));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "imgRoad (1,1)");
    // Inside only the first.
    hit = s.cam.pick(130, upY(115));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "imgRoad (0,0)");
    // The outer tenth of a picture is outside its box (0.8 of the size, centred).
    EXPECT_EQ(s.cam.pick(105, upY(105)), nullptr);
    EXPECT_EQ(s.cam.pick(900, upY(600)), nullptr);
    EXPECT_EQ(s.sys().pick(200, upY(150)), s.cam.pick(200, upY(150)));
}

TEST(Camera, PickPassesOverInactiveObjectsAndDisabledColliders) {
    test::SpriteScene s;
    auto atlas = makeAtlas({element("tile@2x", 0, 0, 100, 100)});
    auto& far = touchSprite(s, "far", 100, 100, 300, atlas, "tile@2x");
    auto& nearer = touchSprite(s, "near", 100, 100, 200, atlas, "tile@2x");
    auto& parent = s.h.rt().scene().createObject("group");
    auto& nearest = touchSprite(s, "nearest", 100, 100, 100, atlas, "tile@2x", &parent);
    const float x = 150, y = upY(150);
    EXPECT_EQ(s.cam.pick(x, y), &nearest);
    parent.setActive(false);  // inactive through its parent
    EXPECT_EQ(s.cam.pick(x, y), &nearer);
    nearer.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(s.cam.pick(x, y), &far);
    far.setActive(false);
    EXPECT_EQ(s.cam.pick(x, y), nullptr);
    parent.setActive(true);
    EXPECT_EQ(s.cam.pick(x, y), &nearest);
}

TEST(Camera, PickOfEqualDepthsTakesTheColliderMadeFirst) {
    test::SpriteScene s;
    auto atlas = makeAtlas({element("tile@2x", 0, 0, 100, 100)});
    auto& first = touchSprite(s, "first", 100, 100, 250, atlas, "tile@2x");
    touchSprite(s, "second", 100, 100, 250, atlas, "tile@2x");
    EXPECT_EQ(s.cam.pick(150, upY(150)), &first);
}

TEST(Camera, PickFollowsMirroringAndTheCameraPosition) {
    test::SpriteScene s;
    auto atlas = makeAtlas({element("bank@2x", 0, 0, 100, 50)});
    auto& bank = touchSprite(s, "bank", 500, 300, 150, atlas, "bank@2x");
    bank.localScale.x = -1;  // the picture now lies left of x = 500
    EXPECT_EQ(s.cam.pick(550, upY(320)), nullptr);
    EXPECT_EQ(s.cam.pick(450, upY(320)), &bank);
    // With the camera 100 units to the right, the picture shows 100 pixels further left.
    s.camObj.localPosition.x = 100;
    EXPECT_EQ(s.cam.pick(450, upY(320)), nullptr);
    EXPECT_EQ(s.cam.pick(350, upY(320)), &bank);
}

TEST(Camera, PickIgnoresCollidersOutsideTheNearAndFarPlanes) {
    test::SpriteScene s;
    s.camObj.localPosition.z = -10;
    auto atlas = makeAtlas({element("t@2x", 0, 0, 100, 100)});
    auto& behind = touchSprite(s, "behind", 100, 100, -20, atlas, "t@2x");
    auto& board = touchSprite(s, "board", 100, 100, 300, atlas, "t@2x");
    EXPECT_EQ(s.cam.pick(150, upY(150)), &board);
    behind.localPosition.z = 0;
    EXPECT_EQ(s.cam.pick(150, upY(150)), &behind);
    board.localPosition.z = 2000;
    behind.setActive(false);
    EXPECT_EQ(s.cam.pick(150, upY(150)), nullptr);
}

TEST(Camera, OrthographicSizeAndWindowSetTheScale) {
    test::HarnessOptions o;
    o.screenWidth = 1920;
    o.screenHeight = 1080;
    test::SpriteScene s(o);
    s.cam.orthographicSize = 270;  // 540 scene units across 1080 pixels: 2 pixels a unit
    s.camObj.localPosition = {10, 20, 0};
    EXPECT_FLOAT_EQ(s.cam.pixelsPerUnit(), 2);
    const engine::Vec3 w = s.cam.screenToWorld(960 + 40, 540 + 60);
    EXPECT_FLOAT_EQ(w.x, 30);
    EXPECT_FLOAT_EQ(w.y, 50);
    float px = 0, py = 0;
    s.cam.worldToDevice(30, 50, px, py);
    EXPECT_FLOAT_EQ(px, 1000);
    EXPECT_FLOAT_EQ(py, 480);  // y down from the top
    const engine::SceneRect v = s.cam.viewRect();
    EXPECT_FLOAT_EQ(v.width(), 960);
    EXPECT_FLOAT_EQ(v.height(), 540);
    // The design view does not depend on the window's shape.
    const engine::SceneRect d = s.cam.designViewRect();
    EXPECT_FLOAT_EQ(d.width(), 810);
    EXPECT_FLOAT_EQ(d.height(), 540);
    EXPECT_FLOAT_EQ(d.left, 10 - 405);
}

TEST(Camera, OnScreenTestAtTheViewsEdges) {
    test::SpriteScene s;
    s.h.backend().setScreenSize(400, 900);  // the window's shape must not matter
    auto atlas = makeAtlas({element("a@2x", 0, 0, 40, 40)});
    auto& sp = s.sprite("s", atlas, "a@2x");
    sp.setAnchor(Anchor::TopLeft);
    // The design view is x in [-480, 480], y in [-320, 320].
    struct Case {
        float x, y;  // the picture's top-left corner in scene units
        bool on;
    };
    const Case cases[] = {
        {-520, 0, false},    // right edge on the left edge of the view: touching only
        {-519.5f, 0, true},  // half a unit inside
        {480, 0, false},     // left edge on the right edge of the view
        {479, 0, true},     {0, 360, false},                        // bottom edge on the top edge
        {0, 359, true},     {0, -320, false},                       // top edge on the bottom edge
        {0, -319, true},    {-600, 500, false}, {460, -300, true},  // partly out through a corner
    };
    for (const Case& c : cases) {
        sp.gameObject().localPosition = {c.x, c.y, 200};
        EXPECT_EQ(s.cam.isOnScreen(sp), c.on) << c.x << "," << c.y;
    }
    sp.gameObject().localPosition = {0, 0, 200};
    EXPECT_TRUE(s.cam.isOnScreen(sp));
    sp.setVisible(false);
    EXPECT_FALSE(s.cam.isOnScreen(sp));
    sp.setVisible(true);
    sp.gameObject().setActive(false);
    EXPECT_FALSE(s.cam.isOnScreen(sp));
    // The test follows the camera at the time of the query.
    sp.gameObject().setActive(true);
    s.camObj.localPosition.x = 1000;
    EXPECT_FALSE(s.cam.isOnScreen(sp));
}

TEST(Camera, FirstCameraIsMainUntilAnotherIsMadeMain) {
    test::SpriteScene s;
    auto& mini = s.h.rt().scene().createObject("minimap").addComponent<engine::Camera>();
    EXPECT_TRUE(s.cam.isMain());
    EXPECT_FALSE(mini.isMain());
    mini.makeMain();
    EXPECT_EQ(s.sys().mainCamera(), &mini);
    mini.setEnabled(false);
    EXPECT_EQ(s.sys().mainCamera(), &s.cam);
    mini.setEnabled(true);
    mini.gameObject().destroy();
    EXPECT_EQ(s.sys().mainCamera(), &s.cam);
}
