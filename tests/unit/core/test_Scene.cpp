#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "Harness.h"
#include "Probe.h"

using test::Probe;
using test::ProbeChild;

TEST(Scene, FindLiveMatchesTheExactClassNameInCreationOrder) {
    test::Harness h;
    auto& scene = h.rt().scene();
    auto& a = scene.createObject("a");
    auto& b = scene.createObject("b");
    auto& child = b.addComponent<ProbeChild>();  // made first, but it is not a "Probe" by name
    auto& first = a.addComponent<Probe>();
    b.addComponent<Probe>();
    first.setEnabled(false);  // switched off is still alive
    a.setActive(false);

    struct Case {
        std::string_view className;
        engine::Behaviour* want;
    };
    const Case cases[] = {
        {"Probe", &first},   {"ProbeChild", &child}, {"probe", nullptr}, {"Prob", nullptr},
        {"ProbeX", nullptr}, {"Behaviour", nullptr}, {"", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scene.findLive(c.className), c.want) << "\"" << c.className << "\"";
}

TEST(Scene, FindLiveSkipsBehavioursBeingOrAlreadyDestroyed) {
    test::Harness h;
    auto& scene = h.rt().scene();
    auto& obj = scene.createObject("o");
    auto& dying = obj.addComponent<Probe>();
    auto& gone = obj.addComponent<Probe>();
    auto& last = obj.addComponent<Probe>();

    scene.requestDestroy(dying);  // queued, not yet run
    EXPECT_EQ(scene.findLive("Probe"), &gone);

    gone.destroy();  // outside any callback: runs the queue now, leaving null slots
    const auto& all = scene.behaviours();
    ASSERT_NE(std::find(all.begin(), all.end(), nullptr), all.end());
    EXPECT_EQ(scene.findLive("Probe"), &last);

    last.destroy();
    EXPECT_EQ(scene.findLive("Probe"), nullptr);
}

// Every frame asks each behaviour's object whether it is active in its hierarchy, and the
// answer is kept between changes: each kind of change must reach the objects below it.
TEST(Scene, ActiveInHierarchyFollowsEveryChangeAbove) {
    test::Harness h;
    auto& scene = h.rt().scene();
    auto& root = scene.createObject("root");
    auto& mid = root.createChild("mid");
    auto& leaf = mid.createChild("leaf");
    auto& other = scene.createObject("other");
    auto& probe = leaf.addComponent<Probe>();
    ASSERT_TRUE(leaf.activeInHierarchy());

    root.setActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_FALSE(probe.isActiveAndEnabled());
    mid.setParent(&other);  // away from the switched-off root
    EXPECT_TRUE(leaf.activeInHierarchy());
    other.setActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    other.setActive(true);
    EXPECT_TRUE(leaf.activeInHierarchy());
    auto& late = leaf.createChild("late");  // made under a cached answer
    EXPECT_TRUE(late.activeInHierarchy());
    h.rt().dispatch([&] {
        mid.destroy();  // deferred to the end of the callback, but inactive at once
        EXPECT_FALSE(leaf.activeInHierarchy());
        EXPECT_FALSE(late.activeInHierarchy());
    });
    EXPECT_TRUE(root.activeInHierarchy() == false && other.activeInHierarchy());
}
