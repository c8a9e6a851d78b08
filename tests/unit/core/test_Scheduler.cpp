#include <gtest/gtest.h>

#include "ContractHook.h"
#include "Harness.h"
#include "Probe.h"

using test::Probe;

namespace {

struct Fixture {
    std::vector<std::string> j;  // outlives the harness
    test::Harness h;
    Probe* p = nullptr;
    Fixture() {
        p = &h.rt().scene().createObject("o").addComponent<Probe>(&j);
        p->setEnabled(false);  // keep the journal to the named operations
        j.clear();
    }
};

struct Again : engine::Behaviour {
    ENGINE_BEHAVIOUR(Again, engine::Behaviour)
    int runs = 0;
    void again() {
        ++runs;
        callLater("again", 0);
    }
};
ENGINE_OPS(Again) {
    ops.add("again", &Again::again);
}

}  // namespace

TEST(Scheduler, DelayZeroMeansTheNextFrameNeverTheCurrent) {
    Fixture f;
    f.h.frames(3);
    f.p->callLater("tick", 0);
    f.p->callLater("tock", -1);  // negative acts as 0
    EXPECT_TRUE(f.j.empty());
    f.h.frames(1);
    EXPECT_EQ(f.j, (std::vector<std::string>{"p:tick@4", "p:tock@4"}));
}

TEST(Scheduler, DelaysEndOnTheExpectedFrame) {
    struct Case {
        double delay;
        std::uint64_t frame;
    };
    for (auto c : {Case{1.0 / 60, 1}, Case{1.0 / 30, 2}, Case{0.1, 6}, Case{0.25, 15},
                   Case{0.35, 21}, Case{1.2, 72}, Case{0.011, 1}}) {
        Fixture f;
        f.p->callLater("tick", c.delay);
        f.h.frames(80);
        ASSERT_EQ(f.j.size(), 1u) << c.delay;
        EXPECT_EQ(f.j[0], "p:tick@" + std::to_string(c.frame)) << "delay " << c.delay;
    }
}

TEST(Scheduler, CallsDueTogetherRunByDueTimeThenInOrderScheduled) {
    Fixture f;
    f.p->callLater("echo", 0.010, "b-late");
    f.p->callLater("echo", 0.005, "a-early");
    f.p->callLater("echo", 0.010, "c-late");
    f.p->callLater("echo", 0, "d-zero");
    f.h.frames(1);
    // A delay of 0 is due at the next frame's time, after the short delays.
    EXPECT_EQ(f.j, (std::vector<std::string>{"p:echo a-early", "p:echo b-late", "p:echo c-late",
                                             "p:echo d-zero"}));
}

TEST(Scheduler, RepeatingCallShorterThanAFrameCatchesUpInOrder) {
    Fixture f;
    // First after 0.10 s, then about 86 times a second: the dice flight's timing.
    f.p->callRepeating("tick", 0.10, 0.011666667);
    f.h.advance(1.1);
    f.p->cancelPending("tick");
    // 0.10 .. 1.1 s holds 1 + floor(1.0 / 0.011666667) = 86 calls
    EXPECT_NEAR(static_cast<double>(f.j.size()), 86.0, 1.0);
    EXPECT_EQ(f.j.front(), "p:tick@6");
    f.j.clear();
    f.h.frames(10);
    EXPECT_TRUE(f.j.empty());
}

TEST(Scheduler, RepeatingCallCanCancelItselfFromInside) {
    Fixture f;
    f.p->callRepeating("stopRepeat", 0, 0.05);
    f.h.advance(1);
    EXPECT_EQ(f.j,
              (std::vector<std::string>{"p:stopRepeat@1", "p:stopRepeat@4", "p:stopRepeat@7"}));
    EXPECT_FALSE(f.p->isPending("stopRepeat"));
}

TEST(Scheduler, PendingAndCancelByNameOrAll) {
    Fixture f;
    f.p->callLater("tick", 0.5);
    f.p->callLater("tick", 0.6);
    f.p->callLater("tock", 0.5);
    EXPECT_TRUE(f.p->isPending("tick"));
    EXPECT_FALSE(f.p->isPending("echo"));
    f.p->cancelPending("tick");  // every call of that name
    EXPECT_FALSE(f.p->isPending("tick"));
    EXPECT_TRUE(f.p->isPending());
    f.h.advance(1);
    EXPECT_EQ(f.j, (std::vector<std::string>{"p:tock@30"}));
    f.p->callLater("tick", 0.5);
    f.p->callRepeating("tock", 0.1, 0.1);
    f.p->cancelPending();
    EXPECT_FALSE(f.p->isPending());
    EXPECT_EQ(f.h.rt().scheduler().pendingCount(), 0u);
}

TEST(Scheduler, UnknownOperationIsLoggedAndIgnored) {
    test::Harness h({.failOnContractViolation = false});
    auto& p = h.rt().scene().createObject("o").addComponent<Probe>();
    EXPECT_FALSE(p.callLater("noSuchStep", 0));
    EXPECT_FALSE(p.callNow("noSuchStep"));
    EXPECT_TRUE(h.log().contains("Probe has no operation \"noSuchStep\""));
    EXPECT_FALSE(p.isPending());
}

TEST(Scheduler, DerivedClassesReachTheirBaseOperations) {
    std::vector<std::string> j;  // outlives the harness
    test::Harness h;
    auto& c = h.rt().scene().createObject("o").addComponent<test::ProbeChild>(&j);
    c.setEnabled(false);
    j.clear();
    c.callLater("tick", 0);
    c.callLater("childOnly", 0);
    h.frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"p:tick@1", "p:childOnly"}));
}

// The typed calls name the member; they act as the name it was registered under, base
// operations included, and a member never registered is a contract violation.
TEST(Scheduler, TypedCallsResolveTheMemberThroughTheOperationTable) {
    std::vector<std::string> j;  // outlives the harness
    test::Harness h;
    auto& c = h.rt().scene().createObject("o").addComponent<test::ProbeChild>(&j);
    c.setEnabled(false);  // timed calls go on; the per-frame hooks keep out of the journal
    j.clear();
    EXPECT_TRUE(c.callLater(&Probe::tick, 0));
    EXPECT_TRUE(c.callLater(&test::ProbeChild::childOnly, 1.0 / 30));
    EXPECT_TRUE(c.callLater(&Probe::echo, 0, "hi"));
    EXPECT_TRUE(c.isPending(&Probe::tick));
    EXPECT_TRUE(c.isPending("tick"));  // the same call as by name
    c.cancelPending(&Probe::echo);
    EXPECT_FALSE(c.isPending("echo"));
    h.frames(2);
    EXPECT_EQ(j, (std::vector<std::string>{"p:tick@1", "p:childOnly"}));
    EXPECT_TRUE(c.callNow(&Probe::echo, "now"));
    EXPECT_EQ(j.back(), "p:echo now");
    EXPECT_TRUE(c.callRepeating(&Probe::tock, 0, 1.0 / 60));
    h.frames(2);
    c.cancelPending(&Probe::tock);
    EXPECT_EQ(j.back(), "p:tock@4");
    {
        test::ContractViolations seen;
        EXPECT_FALSE(c.callLater(&Probe::note, 0, "x"));  // a member with no table entry
        EXPECT_TRUE(seen.contains("ProbeChild has no registered operation"));
    }
    EXPECT_FALSE(c.isPending());
}

TEST(Scheduler, CallsDieWithTheirOwnerButNotWithOthers) {
    std::vector<std::string> j;  // outlives the harness
    test::Harness h;
    auto& obj = h.rt().scene().createObject("o");
    auto& a = obj.addComponent<Probe>(&j, "a");
    auto& b = obj.addComponent<Probe>(&j, "b");
    a.setEnabled(false);
    b.setEnabled(false);
    a.callLater("tick", 0.1);
    b.callLater("tick", 0.1);
    a.destroy();
    j.clear();
    h.advance(0.2);
    EXPECT_EQ(j, (std::vector<std::string>{"b:tick@6"}));
}

TEST(Scheduler, NewCallsFromInsideACallWaitForTheNextFrame) {
    // A call that schedules itself with delay 0 must not loop inside one frame.
    test::Harness h;
    auto& a = h.rt().scene().createObject("o").addComponent<Again>();
    a.callLater("again", 0);
    h.frames(5);
    EXPECT_EQ(a.runs, 5);
}
