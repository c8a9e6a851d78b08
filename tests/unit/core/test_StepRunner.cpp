/*
 * Checks how coroutine step sequences are started, resumed, stopped and ended by the runner.
 * Sequences write notes stamped with the frame number into the fixture's journal, and the tests
 * drive frames by hand and compare the journal. The stamps show both the order of steps and the
 * frame each ran in. Sequences hold references to the fixture, so it must outlive them.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Harness.h"
#include "Probe.h"

using engine::Task;
using test::Probe;

namespace {

// Members are destroyed in reverse order, so the harness goes while the journal can still be
// written to. The probe is disabled and the journal cleared, which leaves only what the test
// itself causes.
struct Fixture {
    std::vector<std::string> j;  // outlives the harness
    test::Harness h;
    Probe* p = nullptr;
    explicit Fixture(test::HarnessOptions o = {}) : h(std::move(o)) {
        p = &h.rt().scene().createObject("o").addComponent<Probe>(&j);
        p->setEnabled(false);
        j.clear();
    }
    std::uint64_t frame() { return h.rt().clock().frame(); }
    void note(const std::string& s) { j.push_back(s + "@" + std::to_string(frame())); }
};

Task<> waits(Fixture& f, double seconds) {
    f.note("first");
    co_await engine::waitSeconds(seconds);
    f.note("second");
}

// Spans one frame and then returns a value, so the parent has to be suspended along with it and
// resumed with the 7.
Task<int> child(Fixture& f) {
    f.note("child in");
    co_await engine::nextFrame();
    f.note("child out");
    co_return 7;
}

Task<> parent(Fixture& f) {
    f.note("parent in");
    auto sub = child(f);  // named: no Task temporary in a co_await operand
    const int v = co_await sub;
    f.note("parent got " + std::to_string(v));
}

// Never ends by itself; the wait in each round is what hands control back to the runner.
Task<> endless(Fixture& f) {
    for (;;) {
        f.note("loop");
        co_await engine::nextFrame();
    }
}

// Waits a frame first, so the exception is raised while the runner resumes the sequence and not
// inside startSteps.
Task<> throws(Fixture& f) {
    f.note("about to throw");
    co_await engine::nextFrame();
    throw std::runtime_error("boom");
}

}  // namespace

TEST(StepRunner, FirstStepRunsInsideTheStartCall) {
    Fixture f;
    f.p->startSteps(waits(f, 1));
    EXPECT_EQ(f.j, (std::vector<std::string>{"first@0"}));
}

TEST(StepRunner, WaitsEndOnTheExpectedFrame) {
    struct Case {
        double seconds;
        std::uint64_t frame;
    };
    // A frame lasts 1/60 s, so 0.1 s ends on frame 6 and 0.5 s on frame 30. A wait of 0 still ends
    // on the next frame, never in the current one.
    for (auto c : {Case{1.0 / 30, 2}, Case{1.0 / 60, 1}, Case{0, 1}, Case{0.1, 6}, Case{0.5, 30}}) {
        Fixture f;
        f.p->startSteps(waits(f, c.seconds));
        f.h.frames(40);
        ASSERT_EQ(f.j.size(), 2u);
        EXPECT_EQ(f.j[1], "second@" + std::to_string(c.frame)) << c.seconds;
    }
}

TEST(StepRunner, WaitStartedMidGameEndsOnTheSecondFrame) {
    Fixture f;
    f.h.frames(7);
    f.p->startSteps(waits(f, 1.0 / 30));
    f.h.frames(3);
    // The wait counts from the frame it began in: 7 + 2 = 9.
    EXPECT_EQ(f.j, (std::vector<std::string>{"first@7", "second@9"}));
}

TEST(StepRunner, ChildSequencesRunAndReturnTheirValue) {
    Fixture f;
    f.p->startSteps(parent(f));
    f.h.frames(2);
    // The parent goes on in the same frame in which the child returns; handing over the value
    // costs no extra frame.
    EXPECT_EQ(f.j, (std::vector<std::string>{"parent in@0", "child in@0", "child out@1",
                                             "parent got 7@1"}));
    EXPECT_EQ(f.h.rt().steps().count(), 0u);
}

TEST(StepRunner, AtMostOneStepPerFrame) {
    Fixture f;
    f.p->startSteps(endless(f));
    f.h.frames(3);
    // Four notes for three frames, because the first round already ran inside startSteps at frame
    // 0.
    EXPECT_EQ(f.j, (std::vector<std::string>{"loop@0", "loop@1", "loop@2", "loop@3"}));
}

TEST(StepRunner, StopByHandleAndSurvivalWhileDisabled) {
    Fixture f;
    auto h = f.p->startSteps(endless(f));
    f.p->setEnabled(false);
    f.h.frames(2);
    EXPECT_TRUE(f.h.rt().steps().isRunning(h));
    f.p->stopSteps(h);
    EXPECT_FALSE(f.h.rt().steps().isRunning(h));
    f.j.clear();
    f.h.frames(2);
    EXPECT_TRUE(f.j.empty());
}

TEST(StepRunner, SequencesDieWithTheirOwner) {
    Fixture f;
    f.p->startSteps(endless(f));
    f.p->startSteps(waits(f, 5));
    EXPECT_EQ(f.h.rt().steps().count(f.p), 2u);
    // Called outside any callback, so the destroy takes effect at once and the count is 0 without
    // a frame in between.
    f.p->destroy();
    EXPECT_EQ(f.h.rt().steps().count(), 0u);
    f.j.clear();
    f.h.frames(2);
    EXPECT_TRUE(f.j.empty());
}

TEST(StepRunner, WaitUntilChecksFromTheNextFrame) {
    Fixture f;
    bool flag = true;
    // The lambda gets its data as parameters, which the coroutine keeps in its own frame. Captures
    // would live in the lambda object, a temporary that is gone once this statement ends, while
    // the sequence still runs.
    f.p->startSteps([](Fixture& fx, bool& fl) -> Task<> {
        auto raised = engine::waitUntil([&fl] { return fl; });
        co_await raised;
        fx.note("passed");
    }(f, flag));
    // The condition already holds, yet nothing has passed: it is not tested at the moment the wait
    // begins.
    EXPECT_TRUE(f.j.empty());
    // Lowered before the first frame, so frames 1 to 3 see false and the sequence passes on frame
    // 4.
    flag = false;
    f.h.frames(3);
    EXPECT_TRUE(f.j.empty());
    flag = true;
    f.h.frames(1);
    EXPECT_EQ(f.j, (std::vector<std::string>{"passed@4"}));
}

TEST(StepRunner, JobsResumeTheFrameAfterCompletion) {
    Fixture f;
    engine::Job<std::string> job;
    f.p->startSteps([](Fixture& fx, engine::Job<std::string> jb) -> Task<> {
        const std::string v = co_await jb;
        fx.note("got " + v);
        const std::string again = co_await jb;  // already done: no wait
        fx.note("again " + again);
    }(f, job));
    f.h.frames(2);
    // Completing the job does not resume the waiter on the spot; that happens in the next frame,
    // number 3. The sequence holds its own copy of the job, which sees this completion.
    job.complete("reply");
    EXPECT_TRUE(f.j.empty());
    f.h.frames(1);
    EXPECT_EQ(f.j, (std::vector<std::string>{"got reply@3", "again reply@3"}));
}

TEST(StepRunner, StopAllFromInsideEndsEverySequenceAfterTheStep) {
    Fixture f;
    f.p->startSteps(endless(f));
    f.p->startSteps([](Fixture& fx) -> Task<> {
        co_await engine::nextFrame();
        // Stopping does not cut the running step short: the note after it is still written, and
        // the sequence ends at its next wait.
        fx.p->stopAllSteps();
        fx.note("rest of the step");
        co_await engine::nextFrame();
        fx.note("never");
    }(f));
    f.h.frames(3);
    // The endless sequence was started first, so it has its turn in frame 1 before the stop and
    // none after it.
    EXPECT_EQ(f.j, (std::vector<std::string>{"loop@0", "loop@1", "rest of the step@1"}));
    EXPECT_EQ(f.h.rt().steps().count(), 0u);
}

TEST(StepRunner, StopAllExceptKeepsTheCaller) {
    Fixture f;
    f.p->startSteps(endless(f));
    f.p->startSteps([](Fixture& fx) -> Task<> {
        co_await engine::nextFrame();
        // current() identifies the sequence whose step is running, so it has to be asked for from
        // inside that step.
        fx.p->stopAllStepsExcept(fx.h.rt().steps().current());
        co_await engine::nextFrame();
        fx.note("still here");
    }(f));
    f.h.frames(3);
    EXPECT_EQ(f.j, (std::vector<std::string>{"loop@0", "loop@1", "still here@2"}));
}

TEST(StepRunner, AnExceptionEndsTheSequenceAndIsReported) {
    // The exception is reported as a violation, which this test expects, so the harness is told
    // not to fail on it.
    Fixture f({.failOnContractViolation = false});
    f.p->startSteps(throws(f));
    f.h.frames(2);
    EXPECT_TRUE(f.h.log().contains("step sequence ended by an exception: boom"));
    EXPECT_EQ(f.h.rt().steps().count(), 0u);
}

TEST(StepRunner, DestroyingTheOwnerFromItsOwnSequence) {
    Fixture f;
    f.p->startSteps([](Fixture& fx) -> Task<> {
        co_await engine::nextFrame();
        fx.p->destroy();  // deferred until this step returns
        fx.note("after destroy");
        co_await engine::nextFrame();
        fx.note("never");
    }(f));
    f.h.frames(3);
    // The probe's own destroy entry comes after the note, which shows the destroy waited for the
    // step to return.
    EXPECT_EQ(f.j, (std::vector<std::string>{"after destroy@1", "p:destroy"}));
}
