// The board's sprite container: exact-kind children, stored positions, moves, removal.

#include <gtest/gtest.h>

#include <string>

#include "Harness.h"
#include "engine/sprite/BoxCollider.h"
#include "engine/sprite/SoftClip.h"
#include "engine/sprite/SpriteBorder.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/SpriteText.h"
#include "game/board/myUIScrollView.h"

namespace {

using game::myUIScrollView;

// A game class derived from the sprite, as the road bomb is: not a child kind.
class DerivedSprite : public engine::SpriteRenderer {
    ENGINE_BEHAVIOUR(DerivedSprite, engine::SpriteRenderer)
};
// Registers no operations: only the class matters here, as a kind that addChild must tell apart
// from a plain SpriteRenderer.
ENGINE_OPS(DerivedSprite) {}

// Gives each test a fresh runtime holding one container. view points into the scene of h, so it is
// valid only while h lives.
struct Board {
    test::Harness h;
    myUIScrollView* view = nullptr;
    Board() { view = &h.rt().scene().createObject("scrollview").addComponent<myUIScrollView>(); }

    // Sets the position before the component is added, so it is in place when the wake hook runs
    // and when a test hands the result to addChild.
    template <class T>
    T& make(const std::string& name, engine::Vec3 at = {}) {
        auto& o = h.rt().scene().createObject(name);
        o.localPosition = at;
        return o.addComponent<T>();
    }
    // Looks up by name, so a test that asks about an object must not reuse its name.
    bool alive(const std::string& name) { return h.rt().scene().find(name) != nullptr; }
};

TEST(myUIScrollView, OnlyExactChildKindsAreTaken) {
    Board b;
    b.view->addChild(b.make<engine::SpriteRenderer>("sprite"));
    b.view->addChild(b.make<engine::SpriteText>("text"));
    b.view->addChild(b.make<engine::SpriteBorder>("border"));
    b.view->addChild(b.make<engine::SoftClip>("clip"));
    b.view->addChild(b.make<myUIScrollView>("inner"));
    auto& derived = b.make<DerivedSprite>("bomb");
    auto& collider = b.make<engine::BoxCollider>("box");
    b.view->addChild(derived);
    b.view->addChild(collider);

    // Seven are offered and five taken; a subclass of a child kind and an unrelated behaviour are
    // left out. The assert stops the test before children[0] is read from a short list.
    ASSERT_EQ(b.view->children.size(), 5u);
    EXPECT_EQ(b.view->childrenPos.size(), 5u);
    EXPECT_FALSE(b.view->contain(derived));
    // A refused component's object is not reparented either.
    EXPECT_EQ(derived.gameObject().parent(), nullptr);
    EXPECT_EQ(b.view->getChildGObj(derived), nullptr);
    EXPECT_EQ(b.view->getChildGObj(collider), nullptr);
    EXPECT_EQ(b.view->children[0]->parent(), &b.view->gameObject());
}

TEST(myUIScrollView, AChildGoesBackToItsStoredPosition) {
    Board b;
    auto& s = b.make<engine::SpriteRenderer>("s", {10, 20, 150});
    b.view->addChild(s);
    // Writing the object's position directly leaves the stored one alone, so layoutChildren can
    // bring back {10, 20, 150}.
    s.gameObject().localPosition = {99, 99, 99};
    b.view->layoutChildren(s);
    EXPECT_EQ(s.gameObject().localPosition, (engine::Vec3{10, 20, 150}));
    // Unlike the direct write, this changes the object and its childrenPos entry together.
    b.view->setChildrenPosition(s, {1, 2, 3});
    EXPECT_EQ(s.gameObject().localPosition, (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(b.view->childrenPos[0], (engine::Vec3{1, 2, 3}));
}

TEST(myUIScrollView, MoveChildSetsDepthAtOnceAndEndsAtTheLastRequest) {
    Board b;
    auto& s = b.make<engine::SpriteRenderer>("piece", {0, 0, 200});
    b.view->addChild(s);
    b.view->moveChild(s, {100, 0, 190}, 1.0f);
    // No time has passed yet: the depth has already jumped from 200 to 190, while x still waits
    // for the one-second move.
    EXPECT_FLOAT_EQ(s.gameObject().localPosition.z, 190);
    EXPECT_FLOAT_EQ(s.gameObject().localPosition.x, 0);
    b.h.advance(0.5);
    // The second move starts at 0.5 s and is due at 0.7 s, before the first would have ended at
    // 1.0 s. The check comes at 2.0 s, so a first move left running would have pulled x back to
    // 100.
    b.view->moveChild(s, {0, 50, 180}, 0.2f);
    EXPECT_FLOAT_EQ(s.gameObject().localPosition.z, 180);
    b.h.advance(1.5);
    EXPECT_EQ(s.gameObject().localPosition, (engine::Vec3{0, 50, 180}));
}

TEST(myUIScrollView, OperationsOnAStrangerOnlyLog) {
    Board b;
    auto& child = b.make<engine::SpriteRenderer>("child");
    auto& stranger = b.make<engine::SpriteRenderer>("stranger", {5, 5, 5});
    b.view->addChild(child);
    b.view->removeChild(stranger);
    b.view->layoutChildren(stranger);
    b.view->setChildrenPosition(stranger, {1, 1, 1});
    b.view->moveChild(stranger, {1, 1, 1}, 0.1f);
    // Each call logs one message of its own and changes nothing; the removeChild text is the one
    // checked without the object's name.
    EXPECT_EQ(b.h.log().count("removeChild out of array's range."), 1u);
    EXPECT_EQ(b.h.log().count("layoutChildren out of array's range. stranger"), 1u);
    EXPECT_EQ(b.h.log().count("index == -1 stranger"), 1u);
    EXPECT_EQ(b.h.log().count("moveChild out of array's range. stranger"), 1u);
    EXPECT_EQ(b.view->children.size(), 1u);
    EXPECT_EQ(b.view->childrenPos.size(), 1u);
    EXPECT_EQ(stranger.gameObject().localPosition, (engine::Vec3{5, 5, 5}));
}

TEST(myUIScrollView, RemoveAndCleanDestroyTheChildren) {
    Board b;
    auto& a = b.make<engine::SpriteRenderer>("a");
    b.view->addChild(a);
    b.view->addChild(b.make<engine::SpriteText>("t"));
    b.view->addChild(b.make<engine::SoftClip>("c"));
    b.view->removeChild(a);
    b.h.frames(1);
    EXPECT_FALSE(b.alive("a"));
    ASSERT_EQ(b.view->children.size(), 2u);
    auto& direct = b.make<engine::SpriteRenderer>("direct");
    b.view->addChild(direct);
    direct.gameObject().destroy();  // by its owner, not through the container
    b.h.frames(1);
    EXPECT_FALSE(b.view->children.back());  // its entry reads null, never a freed object
    // The list now holds a null entry between calls, so cleanChild has to get past it and still
    // destroy the live children and empty both lists.
    b.view->cleanChild();
    b.h.frames(1);
    EXPECT_TRUE(b.view->children.empty());
    EXPECT_TRUE(b.view->childrenPos.empty());
    EXPECT_FALSE(b.alive("t"));
    EXPECT_FALSE(b.alive("c"));
    EXPECT_TRUE(b.alive("scrollview"));
}

TEST(myUIScrollView, ScrollToPageFollowsTheLongerSide) {
    Board b;
    b.view->width = 960;
    b.view->height = 640;
    b.view->contentSize = {2880, 640};
    // The content is wider than tall, so pages run along x and count from 0: 2 * 960 = 1920, the
    // last of three pages.
    b.view->scrollToPage(2);
    EXPECT_FLOAT_EQ(b.view->contentOffset.x, 1920);
    b.view->contentSize = {960, 1280};
    // Now the content is taller than wide, so the page step is the view's height: 1 * 640 along y.
    b.view->scrollToPage(1);
    EXPECT_FLOAT_EQ(b.view->contentOffset.y, 640);
}

}  // namespace
