// The frame every board event shares: one running event per class (a second start is
// caught and refused), a scene-sprite event gone with its sprites when it leaves, a drawn
// event kept and run again, the pending-event record's one text form, hurting a seat and
// dropping the queue before an event's own records.

#include <gtest/gtest.h>

#include <algorithm>

#include "ContractHook.h"
#include "EventFixture.h"
#include "engine/assets/Json.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/events/BoardEvent.h"
#include "game/events/DrawnEvent.h"
#include "game/events/EventFrame.h"

namespace {

using eventtest::EventTest;

// A scene-sprite event of the tests: an ambulance sprite, one step, one end call.
class Probe : public game::BoardEvent {
    ENGINE_BEHAVIOUR(Probe, game::BoardEvent)

public:
    static Probe* _Probe;
    static void create() {
        if (Probe* p = game::EventFrame::begin(_Probe)) p->expireView();
    }
    void expireView() {
        ++starts;
        made = makeSprite("ambulance");
        callLater(&Probe::animationEnd, 1.0);
    }
    void animationEnd() {
        exitView();
        play()->startThisRound();
    }
    engine::ObjectRef made;
    int starts = 0;

protected:
    void onAwake() override { _Probe = this; }
    void onDestroy() override {
        if (_Probe == this) _Probe = nullptr;
        BoardEvent::onDestroy();
    }
};
Probe* Probe::_Probe = nullptr;
ENGINE_OPS(Probe) {
    ops.add("animationEnd", &Probe::animationEnd);
}

// A drawn event of the tests.
class DrawnProbe : public game::DrawnEvent {
    ENGINE_BEHAVIOUR(DrawnProbe, game::DrawnEvent)

public:
    static DrawnProbe* _DrawnProbe;
    static void create(int charId) {
        if (DrawnProbe* p = game::EventFrame::begin(_DrawnProbe)) p->expireView(charId);
    }
    void expireView(int id) {
        charId = id;
        ++starts;
        setEnabled(true);
        callLater(&DrawnProbe::animationEnd, 0.5);
    }
    void animationEnd() {
        exitView();
        play()->startThisRound();
    }
    int charId = -1;
    int starts = 0;

protected:
    void onAwake() override {
        DrawnEvent::onAwake();
        _DrawnProbe = this;
    }
    void OnDestroy() override {
        if (_DrawnProbe == this) _DrawnProbe = nullptr;
        DrawnEvent::OnDestroy();
    }
};
DrawnProbe* DrawnProbe::_DrawnProbe = nullptr;
ENGINE_OPS(DrawnProbe) {
    ops.add("animationEnd", &DrawnProbe::animationEnd);
}

class Frame : public EventTest {
public:
    ~Frame() override {
        Probe::_Probe = nullptr;
        DrawnProbe::_DrawnProbe = nullptr;
    }
};

TEST_F(Frame, ASceneEventRunsOnceAtATimeAndGoesWithItsSprites) {
    Probe::create();
    Probe* first = Probe::_Probe;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->gameObject(), &obj);  // on the play controller's object
    ASSERT_TRUE(first->made);
    {
        test::ContractViolations seen;
        Probe::create();  // the caller's fault: the running one goes on alone
        EXPECT_TRUE(seen.contains("Probe.create: a second start while one runs"));
    }
    EXPECT_EQ(Probe::_Probe, first);
    EXPECT_EQ(first->starts, 1);

    ASSERT_TRUE(untilEnd(5));
    EXPECT_EQ(play.calls(), std::vector<std::string>{"startThisRound"});
    EXPECT_NEAR(play.ends.back().at, 1.0, 1.0 / 60 + 1e-9);
    h.frames(1);
    EXPECT_EQ(Probe::_Probe, nullptr);  // destroyed once its last step returned
    EXPECT_EQ(sprite("ambulance"), nullptr);
    h.advance(2);
    EXPECT_EQ(play.ends.size(), 1u);  // one end call, nothing left scheduled

    Probe::create();  // a new start after the end: a new component
    ASSERT_NE(Probe::_Probe, nullptr);
    EXPECT_EQ(Probe::_Probe->starts, 1);
}

TEST_F(Frame, ANewStartInsideTheEndStepGetsANewComponent) {
    Probe::create();
    Probe* first = Probe::_Probe;
    first->exitView();  // leaving: destroyed at the end of this callback
    Probe::create();
    Probe* second = Probe::_Probe;
    EXPECT_NE(second, nullptr);
    h.frames(1);
    EXPECT_EQ(Probe::_Probe, second);  // the old one's destruction did not clear the new
    EXPECT_TRUE(second->isRunning());
}

TEST_F(Frame, ADrawnEventIsKeptAndRunsAgainWithFreshFields) {
    DrawnProbe::create(4);
    DrawnProbe* view = DrawnProbe::_DrawnProbe;
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->enabled());
    EXPECT_EQ(view->defaultTransition, game::BasicView::Transition::None);
    {
        test::ContractViolations seen;
        DrawnProbe::create(9);
        EXPECT_TRUE(seen.contains("DrawnProbe.create: a second start"));
    }
    EXPECT_EQ(view->charId, 4);
    ASSERT_TRUE(untilEnd(5));
    EXPECT_FALSE(view->enabled());  // left at once, kept on the object
    h.frames(1);
    EXPECT_EQ(DrawnProbe::_DrawnProbe, view);

    DrawnProbe::create(9);
    EXPECT_EQ(DrawnProbe::_DrawnProbe, view);
    EXPECT_EQ(view->charId, 9);
    EXPECT_EQ(view->starts, 2);
    EXPECT_TRUE(view->enabled());
}

TEST_F(Frame, EqualRecordsAreEqualTextsTheQueueReads) {
    const std::string a = game::EventFrame::usecardRecord(4, 30);
    EXPECT_EQ(a, game::EventFrame::usecardRecord(4, 30));
    EXPECT_EQ(a, R"({"toCharId":"4","event_id":"30","event":"usecard"})");
    EXPECT_NE(a, game::EventFrame::usecardRecord(4, 37));
    const auto parsed = game::ViewPlay::PendingRecord::parse(a);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->event, "usecard");
    EXPECT_EQ(parsed->eventId, "30");
    EXPECT_EQ(parsed->toCharId, 4);
}

TEST_F(Frame, HurtingASeatQueuesItsRecordAndDroppingTheQueueIsLogged) {
    game::Char& s = seat(4, cell(2, 5));
    s.setStateCount(game::pDREAM, 2);
    s.setStateCount(game::pSLEEP, 3);
    std::vector<std::string> queue{R"({"event":"landfee"})"};
    game::EventFrame::dropQueue(queue, "Nuclear");
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(h.log().count(R"(Nuclear drops the pending events: {"event":"landfee"})"), 1u);
    game::EventFrame::hurt(s, 30, queue);
    EXPECT_EQ(s.char_state, game::HURT);
    EXPECT_EQ(s.stateCount[game::pDREAM], 0);
    EXPECT_EQ(s.stateCount[game::pSLEEP], 0);
    EXPECT_EQ(queue, std::vector<std::string>{game::EventFrame::usecardRecord(4, 30)});
}

TEST_F(Frame, TheSquareSearchIsGuarded) {
    const auto found = game::EventFrame::firstCellOf(bg, game::MAP_HOSPITAL, "Ambulance");
    ASSERT_TRUE(found);
    EXPECT_TRUE(game::CGPoint::CGPointEqualToPoint(*found, firstCell(game::MAP_HOSPITAL)));
    EXPECT_FALSE(game::EventFrame::firstCellOf(bg, 9999, "Ambulance"));
    EXPECT_EQ(h.log().count("Ambulance: the board has no square 9999"), 1u);
}

}  // namespace

namespace {

float alphaOf(const engine::GameObject& o) {
    const auto* r = o.getComponent<engine::SpriteRenderer>();
    return r != nullptr ? r->alpha() : -1;
}

TEST_F(Frame, TheControllersFadeStepsASpritesAlphaOnceOrThereAndBack) {
    game::Char& s = seat(4, cell(2, 5));
    ASSERT_NE(s.piece(), nullptr);
    engine::GameObject& piece = *s.piece();
    // A land's blink: twice towards 0.1 and back, in quarter steps (the target itself is
    // only set between two steps, so the lowest a frame shows is a quarter above it).
    play.fade(piece, 0.4f, 0.1f, 2, engine::WrapMode::PingPong);
    int dips = 0;
    bool low = false;
    float lowest = 1;
    for (int f = 0; f < 60; ++f) {
        h.frames(1);
        const float a = alphaOf(piece);
        lowest = std::min(lowest, a);
        if (a < 0.5f && !low) ++dips;
        low = a < 0.5f;
    }
    EXPECT_EQ(dips, 2);
    EXPECT_NEAR(lowest, 0.325f, 1e-5);
    EXPECT_FLOAT_EQ(alphaOf(piece), 1);
    // A piece's fade out, once: it stays out.
    play.fade(piece, 0.5f, 0, 1, engine::WrapMode::Once);
    h.advance(0.3);
    const float mid = alphaOf(piece);
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 1);
    h.advance(0.5);
    EXPECT_FLOAT_EQ(alphaOf(piece), 0);
    // A sprite that goes while it fades ends the fade.
    play.fade(piece, 0.5f, 1, 1, engine::WrapMode::Once);
    piece.destroy();
    h.advance(0.6);
    EXPECT_EQ(s.piece(), nullptr);
}

}  // namespace
