/*
 * Checks the life of a behaviour from wake to teardown, together with class lookup, object
 * parenting and static resets. Most tests share one pattern: attach a Probe that writes to a local
 * vector, clear the vector once the setup hooks have run, drive the harness by frames, then
 * compare the whole journal. Comparing whole journals catches extra hooks as well as missing or
 * misplaced ones. The vector is declared before the harness, so it is destroyed after it and the
 * teardown hooks can still write.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "Probe.h"

using test::Probe;

namespace {

// Keeps the entries that start with prefix, in their original order; rfind with position 0 matches
// at the start alone.
std::vector<std::string> only(const std::vector<std::string>& j, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& s : j)
        if (s.rfind(prefix, 0) == 0) out.push_back(s);
    return out;
}

}  // namespace

TEST(Behaviour, WakeAndEnableRunInsideTheAdd) {
    std::vector<std::string> j;  // outlives the harness
    test::Harness h;
    auto& obj = h.rt().scene().createObject("play");
    obj.addComponent<Probe>(&j);
    EXPECT_EQ(j, (std::vector<std::string>{"p:awake", "p:enable"}));
}

TEST(Behaviour, FrameOrderOfHooks) {
    std::vector<std::string> j;  // outlives the harness
    test::Harness h;
    auto& obj = h.rt().scene().createObject("play");
    auto& p = obj.addComponent<Probe>(&j);
    p.drawsGui = true;
    // A call with no delay still waits for the frame: it runs after update and before late update,
    // not at the moment it is requested.
    p.callLater("tick", 0);
    h.frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"p:awake", "p:enable", "p:start", "p:update", "p:tick@1",
                                           "p:late", "p:gui"}));
    j.clear();
    // The second frame shows what happens once only: start has run, and the one-shot tick is used
    // up.
    h.frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"p:update", "p:late", "p:gui"}));
}

TEST(Behaviour, DisabledBehaviourSkipsFrameHooksButKeepsTimedCalls) {
    std::vector<std::string> j;  // outlives the harness
    test::Harness h;
    auto& p = h.rt().scene().createObject("o").addComponent<Probe>(&j);
    p.drawsGui = true;
    p.callLater("tick", 0.05);  // due on frame 3
    p.setEnabled(false);
    EXPECT_EQ(j.back(), "p:disable");
    j.clear();
    h.frames(4);
    // No start appears either: the behaviour was disabled before its first frame, and start is
    // held back like the other frame hooks.
    EXPECT_EQ(j, (std::vector<std::string>{"p:tick@3"}));
    p.setEnabled(true);
    p.setEnabled(true);  // no change, no hook
    EXPECT_EQ(only(j, "p:enable").size(), 1u);
}

TEST(Behaviour, InactiveObjectSkipsFrameHooks) {
    std::vector<std::string> j;  // outlives the harness
    test::Harness h;
    auto& parent = h.rt().scene().createObject("parent");
    auto& child = parent.createChild("child");
    child.addComponent<Probe>(&j);
    // Only the parent is switched off; the child is skipped because activity is taken from its
    // ancestors too.
    parent.setActive(false);
    j.clear();
    h.frames(2);
    EXPECT_TRUE(j.empty());
    parent.setActive(true);
    h.frames(1);
    // Start was held back until the first active frame. There is no enable line, so reactivating
    // the parent does not run the child's enable hook.
    EXPECT_EQ(j, (std::vector<std::string>{"p:start", "p:update", "p:late"}));
}

TEST(Behaviour, DestroyIsDeferredToTheEndOfTheCallback) {
    std::vector<std::string> j;  // outlives the harness
    test::Harness h;
    auto& p = h.rt().scene().createObject("o").addComponent<Probe>(&j);
    p.callLater("selfDestruct", 0);
    p.callLater("tick", 0);  // dies with its owner
    j.clear();
    // The second frame proves that the dropped tick does not turn up late. There is no late line,
    // because the behaviour is gone before that pass.
    h.frames(2);
    EXPECT_EQ(j, (std::vector<std::string>{"p:start", "p:update", "p:selfDestruct",
                                           "p:after destroy", "p:disable", "p:destroy"}));
    // Destroying a behaviour removes it from its object, but the object itself stays in the scene.
    EXPECT_EQ(h.rt().scene().roots().front()->components().size(), 0u);
}

TEST(Behaviour, DestroyOutsideAnyCallbackTakesEffectAtOnce) {
    std::vector<std::string> j;  // outlives the harness
    test::Harness h;
    auto& obj = h.rt().scene().createObject("o");
    auto& p = obj.addComponent<Probe>(&j);
    p.setEnabled(false);
    j.clear();
    // No callback is running, so the hook has run and the component is gone when this returns; p
    // must not be used afterwards.
    p.destroy();
    EXPECT_EQ(j, (std::vector<std::string>{"p:destroy"}));  // already disabled: no second disable
    EXPECT_EQ(obj.components().size(), 0u);
}

TEST(Behaviour, DestroyingAnObjectDestroysItsChildrenFirst) {
    std::vector<std::string> j;  // outlives the harness
    test::Harness h;
    auto& root = h.rt().scene().createObject("root");
    root.addComponent<Probe>(&j, "root");
    root.createChild("kid").addComponent<Probe>(&j, "kid");
    j.clear();
    // The root's probe was added first, yet the kid's goes first: the order follows the tree, not
    // the order of creation.
    root.destroy();
    EXPECT_EQ(j, (std::vector<std::string>{"kid:disable", "kid:destroy", "root:disable",
                                           "root:destroy"}));
    EXPECT_TRUE(h.rt().scene().roots().empty());
    EXPECT_EQ(h.rt().scene().find("kid"), nullptr);
}

TEST(Behaviour, RuntimeTeardownDestroysEverything) {
    std::vector<std::string> j;
    {
        // The inner scope ends the harness before the check, so the journal holds what teardown
        // itself wrote.
        test::Harness h;
        h.rt().scene().createObject("o").addComponent<Probe>(&j);
        j.clear();
    }
    EXPECT_EQ(j, (std::vector<std::string>{"p:disable", "p:destroy"}));
}

TEST(Behaviour, BehaviourAddedDuringAFrameStartsOnTheNext) {
    std::vector<std::string> j;  // outlives the harness
    test::Harness h;
    auto& obj = h.rt().scene().createObject("o");
    auto& a = obj.addComponent<Probe>(&j, "a");
    a.callLater("tick", 0);
    h.frames(1);
    obj.addComponent<Probe>(&j, "b");
    j.clear();
    h.frames(1);
    // Start, update and late all fall within one frame; the filter drops the lines of a.
    EXPECT_EQ(only(j, "b:"), (std::vector<std::string>{"b:start", "b:update", "b:late"}));
}

TEST(Behaviour, GuiPassRunsByDepthLargestFirst) {
    std::vector<std::string> j;  // outlives the harness
    test::Harness h;
    auto& obj = h.rt().scene().createObject("o");
    // The depths are added as 480, 470, 490, so neither the order of adding nor its reverse would
    // give the expected 490, 480, 470.
    for (auto [tag, depth] :
         {std::pair{"low", 480}, std::pair{"top", 470}, std::pair{"back", 490}}) {
        auto& p = obj.addComponent<Probe>(&j, tag);
        p.drawsGui = true;
        p.guiDepthValue = depth;
    }
    h.frames(1);
    auto gui = std::vector<std::string>{};
    for (const auto& s : j)
        if (s.find(":gui") != std::string::npos) gui.push_back(s);
    EXPECT_EQ(gui, (std::vector<std::string>{"back:gui", "low:gui", "top:gui"}));
}

TEST(Behaviour, LookupByClassNameAndKind) {
    test::Harness h;
    auto& obj = h.rt().scene().createObject("o");
    obj.addComponent<test::ProbeChild>();
    EXPECT_NE(obj.getComponent("ProbeChild"), nullptr);
    EXPECT_EQ(obj.getComponent("Probe"), nullptr);  // by name the class must match exactly
    EXPECT_NE(obj.getComponent<Probe>(), nullptr);  // by type a subclass counts
}

TEST(ClassRegistry, CreatesAndFindsByName) {
    test::Harness h;
    // A class must be added to this runtime's registry before it can be created by name.
    h.rt().classes().add<Probe>();
    auto& obj = h.rt().scene().createObject("o");
    engine::Behaviour* a = h.rt().classes().findOrCreate("Probe", obj);
    ASSERT_NE(a, nullptr);
    // The second call finds the component already on the object and returns it instead of adding
    // another.
    EXPECT_EQ(h.rt().classes().findOrCreate("Probe", obj), a);
    EXPECT_STREQ(a->className(), "Probe");
}

TEST(ClassRegistry, UnknownNameIsAContractViolation) {
    // With the flag off, the harness lets the violation pass, so the test can check the null
    // result and the logged message.
    test::Harness h({.failOnContractViolation = false});
    auto& obj = h.rt().scene().createObject("o");
    EXPECT_EQ(h.rt().classes().create("Nope", obj), nullptr);
    EXPECT_TRUE(h.log().contains("no behaviour class named \"Nope\""));
}

TEST(Scene, FindByNameAndReparent) {
    test::Harness h;
    auto& scene = h.rt().scene();
    auto& a = scene.createObject("a");
    auto& b = scene.createObject("b");
    auto& c = a.createChild("c");
    c.localPosition = {1, 2, 3};
    a.localPosition = {10, 20, 0};
    a.localScale = {-1, 2, 1};
    EXPECT_EQ(scene.find("c"), &c);
    // The parent's scale applies before its position: x = 10 + 1 * -1 = 9, y = 20 + 2 * 2 = 24, z
    // = 0 + 3 * 1 = 3.
    EXPECT_EQ(c.worldPosition(), (engine::Vec3{9, 24, 3}));
    c.setParent(&b);
    EXPECT_EQ(c.parent(), &b);
    EXPECT_EQ(a.findChild("c"), nullptr);
    // Reparenting keeps the local position, not the world position, so an object can shift in the
    // world when its parent changes.
    EXPECT_EQ(c.localPosition, (engine::Vec3{1, 2, 3}));
    b.setParent(&c);  // a cycle is refused
    EXPECT_EQ(b.parent(), nullptr);
}

TEST(Runtime, StaticResetsRunAtTeardown) {
    static int instance = 0;
    // The lambda needs no capture because instance is static. The reset is registered before the
    // runtime exists and runs when the harness goes out of scope, turning 42 back to 0.
    engine::Runtime::registerStaticReset("test.instance", [] { instance = 0; });
    {
        test::Harness h;
        instance = 42;
    }
    EXPECT_EQ(instance, 0);
}
