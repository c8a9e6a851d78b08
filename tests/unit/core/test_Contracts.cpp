// One failure rule for names and destroy loops: a broken contract fails the test (the
// harness's handler) and only logs in the app (no handler).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContractHook.h"
#include "Harness.h"
#include "Probe.h"
#include "engine/core/ClassRegistry.h"

using test::Probe;

namespace {

// Registers one name twice.
class Twice : public engine::Behaviour {
    ENGINE_BEHAVIOUR(Twice, engine::Behaviour)
    void first() { ran.push_back("first"); }
    void second() { ran.push_back("second"); }
    std::vector<std::string> ran;
};

// Each one, when destroyed, adds another to its object, which wakes with a repeating call
// and a step sequence: the destroy hooks never stop.
class Storm : public engine::Behaviour {
    ENGINE_BEHAVIOUR(Storm, engine::Behaviour)
    explicit Storm(int* made) : made_(made) {}
    void tick() { ++ticks; }
    int ticks = 0;

protected:
    void onAwake() override {
        ++*made_;
        callRepeating(&Storm::tick, 0, 0);
        startSteps(spin());
    }
    void onDestroy() override { gameObject().addComponent<Storm>(made_); }

private:
    engine::Task<> spin() {
        for (;;) co_await engine::nextFrame();
    }
    int* made_;
};

}  // namespace

ENGINE_OPS(Twice) {
    ops.add("run", &Twice::first);
    ops.add("run", &Twice::second);
}

ENGINE_OPS(Storm) {
    ops.add("tick", &Storm::tick);
}

TEST(Contracts, DuplicateOperationNameIsAViolationAndTheFirstStays) {
    test::Harness h;
    auto& t = h.rt().scene().createObject("o").addComponent<Twice>();
    {
        test::ContractViolations seen;
        (void)t.ops();  // the table is built on first use (only this test uses Twice)
        EXPECT_TRUE(seen.contains("Twice registers the operation \"run\" twice"));
    }
    t.callNow("run");
    EXPECT_EQ(t.ran, std::vector<std::string>{"first"});
}

TEST(Contracts, DuplicateClassRegistrationIsAViolationAndTheFirstStays) {
    test::Harness h;
    auto& classes = h.rt().classes();
    classes.add<Probe>();
    test::ContractViolations seen;
    classes.add("Probe", [](engine::GameObject& o) -> engine::Behaviour& {
        return o.addComponent<test::ProbeChild>();
    });
    EXPECT_TRUE(seen.contains("\"Probe\" is registered twice"));
    auto& obj = h.rt().scene().createObject("o");
    engine::Behaviour* made = classes.create("Probe", obj);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->className(), "Probe");
}

TEST(Contracts, UnknownNamesFailUnderTheHookAndOnlyLogInTheApp) {
    test::Harness h;
    auto& probe = h.rt().scene().createObject("o").addComponent<Probe>();
    {
        test::ContractViolations seen;  // stands for the test's failing hook
        EXPECT_FALSE(probe.callLater("noSuchStep", 0));
        EXPECT_FALSE(probe.callNow("noSuchStep"));
        EXPECT_EQ(h.rt().classes().create("NoSuchClass", probe.gameObject()), nullptr);
        EXPECT_EQ(seen.size(), 3u);
    }
    {
        // The app installs no handler: the violation is an error line and nothing runs.
        auto previous = engine::setContractHandler({});
        h.log().clear();
        EXPECT_FALSE(probe.callRepeating("noSuchStep", 0, 1));
        EXPECT_TRUE(h.log().contains("Probe has no operation \"noSuchStep\""));
        EXPECT_EQ(h.log().lines().back().level, engine::LogLevel::Error);
        engine::setContractHandler(std::move(previous));
    }
    EXPECT_FALSE(probe.isPending());
}

TEST(Contracts, ADestroyHookStormIsAViolationAndIsTornDownProperly) {
    test::Harness h;
    int made = 0;
    auto& obj = h.rt().scene().createObject("storm");
    engine::ObjectRef objRef = obj;
    Storm& storm = obj.addComponent<Storm>(&made);
    engine::Ref<Storm> first = storm;
    h.frames(2);
    ASSERT_GT(storm.ticks, 0);
    {
        test::ContractViolations seen;
        obj.destroy();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_TRUE(seen.contains("destroying \"storm\": destroy hooks still add behaviours"));
    }
    EXPECT_GT(made, 16);
    EXPECT_FALSE(first);
    EXPECT_FALSE(objRef);
    EXPECT_EQ(h.rt().scene().find("storm"), nullptr);
    EXPECT_EQ(h.rt().scheduler().pendingCount(), 0u);  // no call of a freed behaviour waits
    EXPECT_EQ(h.rt().steps().count(), 0u);
    for (engine::Behaviour* b : h.rt().scene().behaviours()) EXPECT_EQ(b, nullptr);
    h.frames(3);  // the frames after: nothing freed is touched (ASan checks this)
    EXPECT_TRUE(h.rt().scene().behaviours().empty());
}

namespace {
// Destroys another behaviour from its own destroy hook.
class Killer : public Probe {
public:
    Probe* victim = nullptr;

protected:
    void onDestroy() override {
        if (victim != nullptr) victim->destroy();
    }
};
}  // namespace

TEST(Contracts, ASiblingDestroyedFromAHookWhileItsObjectDiesIsNotUsedAfterFree) {
    test::Harness h;
    auto& obj = h.rt().scene().createObject("o");
    auto& killer = obj.addComponent<Killer>();  // dies first, and asks for b's death again
    auto& b = obj.addComponent<Probe>();
    killer.victim = &b;
    engine::Ref<Probe> bRef = b;
    h.rt().dispatch([&] { obj.destroy(); });
    EXPECT_FALSE(bRef);
    EXPECT_FALSE(h.rt().scene().hasDeferred());
    h.frames(1);
}
