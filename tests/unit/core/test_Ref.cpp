/*
 * Checks when handles to behaviours and objects start to read null: after a deferred destroy,
 * after the runtime is gone, and after a reset. Destroys are issued inside dispatch, which acts as
 * a callback, so the same handles can be seen alive within it and null after it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Harness.h"
#include "Probe.h"

using test::Probe;
using test::ProbeChild;

TEST(Ref, BehaviourRefReadsNullOnceTheDeferredDestroyTakesEffect) {
    test::Harness h;
    auto& obj = h.rt().scene().createObject("o");
    auto& probe = obj.addComponent<ProbeChild>();
    engine::Ref<ProbeChild> exact = probe;
    engine::Ref<Probe> base = exact;  // converts to a base's handle
    engine::Ref<engine::Behaviour> any(&probe);
    EXPECT_EQ(exact.get(), &probe);
    EXPECT_EQ(base.get(), &probe);
    EXPECT_TRUE(any == exact);

    h.rt().dispatch([&] {
        probe.destroy();
        EXPECT_EQ(exact.get(), &probe);  // the rest of the callback still sees it
    });
    EXPECT_EQ(exact.get(), nullptr);
    EXPECT_EQ(base.get(), nullptr);
    EXPECT_FALSE(any);
    // wasSet separates a handle whose target has gone from one that never had a target; both read
    // null.
    EXPECT_TRUE(any.wasSet());
    EXPECT_FALSE(engine::Ref<Probe>().wasSet());
}

TEST(Ref, ObjectRefReadsNullForTheObjectAndItsChildrenAndBehaviours) {
    test::Harness h;
    auto& parent = h.rt().scene().createObject("parent");
    auto& child = parent.createChild("child");
    engine::ObjectRef parentRef = parent;
    engine::ObjectRef childRef = child;
    engine::Ref<Probe> onChild = child.addComponent<Probe>();

    // A scheduled call is a callback: the destroy it asks for waits until it returns.
    auto& killer = h.rt().scene().createObject("killer").addComponent<Probe>();
    h.rt().dispatch([&] {
        parentRef->destroy();
        EXPECT_TRUE(childRef);
        EXPECT_TRUE(onChild);
    });
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(onChild);
    // The killer sits on an object of its own, outside the destroyed tree, so it must survive.
    EXPECT_TRUE(killer.isActiveAndEnabled());
}

TEST(Ref, OutlivesTheRuntime) {
    // Both handles are declared outside the block, so they are read after the harness and its
    // runtime have been destroyed.
    engine::Ref<Probe> kept;
    engine::ObjectRef object;
    {
        test::Harness h;
        auto& obj = h.rt().scene().createObject("o");
        object = obj;
        kept = obj.addComponent<Probe>();
        ASSERT_TRUE(kept);
    }
    EXPECT_FALSE(kept);
    EXPECT_FALSE(object);
}

TEST(Ref, ACopyOfANullRefAndAResetRefAreNull) {
    test::Harness h;
    auto& obj = h.rt().scene().createObject("o");
    engine::Ref<Probe> r = obj.addComponent<Probe>();
    engine::Ref<Probe> copy = r;
    // Clears this handle alone; the behaviour lives on, and so does the copy's view of it.
    r.reset();
    EXPECT_FALSE(r);
    EXPECT_TRUE(copy);
    copy = nullptr;
    EXPECT_FALSE(copy);
}

TEST(RefDeathTest, DereferencingANullRefStopsWithAMessage) {
    engine::Ref<Probe> none;
    // The statement runs in a child process, so the abort does not end the test program; the text
    // is matched against the child's error output.
    EXPECT_DEATH((void)none->repeats_, "an engine::Ref that reads null was dereferenced");
}
