/*
 * Checks an advert service whose results are set in advance by the test. An outcome is chosen per
 * format, then load and show are called, and the events that follow arrive on the next frame.
 * Apart from an advert told to stay open, shows finish without any player input, and the service
 * keeps a list of the calls it received.
 */
#include "backend/standin/ScriptedAdService.h"

#include <gtest/gtest.h>

#include "AdEvents.h"
#include "Harness.h"

namespace {

using backend::ScriptedAdService;
using engine::AdFormat;
using V = std::vector<std::string>;

TEST(ScriptedAdService, PlaysTheScriptedOutcomes) {
    using S = ScriptedAdService::ShowOutcome;
    struct Case {
        S outcome;
        bool shown;
        V events;
    };
    // The shown flag is what show returns, and the events include the "loaded" from the step
    // before. A failed show reports "failed to show" and no "closed".
    for (const auto& c :
         {Case{S::Closes, true, {"loaded", "opened", "impression", "closed"}},
          Case{S::ClosesWithReward, true, {"loaded", "opened", "impression", "reward", "closed"}},
          Case{S::FailsToShow, false, {"loaded", "failed to show"}},
          Case{S::StaysOpen, true, {"loaded", "opened", "impression"}}}) {
        test::Harness h;
        ScriptedAdService ads(h.rt(), true);
        test::AdEvents ev;
        ev.attach(ads, h.rt());
        ads.setShowOutcome(AdFormat::RewardedVideo, c.outcome);
        ads.load(AdFormat::RewardedVideo, "u1");
        h.frames(1);
        EXPECT_EQ(ads.show(AdFormat::RewardedVideo), c.shown);
        h.frames(1);
        EXPECT_EQ(ev.kinds(), c.events);
        // Three of the outcomes are over by now; StaysOpen alone keeps the advert up.
        EXPECT_EQ(ads.showing(), c.outcome == S::StaysOpen);
    }
}

TEST(ScriptedAdService, AnAdvertLeftOpenClosesWhenTold) {
    test::Harness h;
    ScriptedAdService ads(h.rt(), true);
    test::AdEvents ev;
    ev.attach(ads, h.rt());
    ads.setShowOutcome(AdFormat::FullScreen, ScriptedAdService::ShowOutcome::StaysOpen);
    ads.load(AdFormat::FullScreen, "u");
    h.frames(1);
    ASSERT_TRUE(ads.show(AdFormat::FullScreen));
    // No time limit ends an advert left open, so it is still there after ten frames.
    h.frames(10);
    // Passing true adds a reward before "closed". The second call finds nothing open and returns
    // false, and no second "closed" follows.
    EXPECT_TRUE(ads.close(true));
    EXPECT_FALSE(ads.close());
    h.frames(1);
    EXPECT_EQ(ev.kinds(), (V{"loaded", "opened", "impression", "reward", "closed"}));
}

TEST(ScriptedAdService, LoadFailuresAndTheNullReport) {
    test::Harness h;
    ScriptedAdService ads(h.rt(), true);
    test::AdEvents ev;
    ev.attach(ads, h.rt());
    // Outcomes are set per format, so the two loads below fail in different ways on the same
    // frame.
    ads.setLoadOutcome(AdFormat::FullScreen, ScriptedAdService::LoadOutcome::Fails, "no fill");
    ads.setLoadOutcome(AdFormat::RewardedVideo, ScriptedAdService::LoadOutcome::NullReport);
    ads.load(AdFormat::FullScreen, "a");
    ads.load(AdFormat::RewardedVideo, "b");
    h.frames(1);
    ASSERT_EQ(ev.events.size(), 2u);
    EXPECT_EQ(ev.events[0].kind, engine::AdEventKind::FailedToLoad);
    EXPECT_EQ(ev.events[0].message, "no fill");
    EXPECT_EQ(ev.events[1].message, "");           // neither advert nor error
    EXPECT_FALSE(ads.show(AdFormat::FullScreen));  // nothing loaded: the closed path
    ads.destroy(AdFormat::Banner);
    h.frames(1);
    // Still the last event although destroy came after show: destroying a banner that was not
    // loaded reports nothing.
    EXPECT_EQ(ev.kinds().back(), "closed");
    // Calls are listed in order even when they fail or have no effect; setting an outcome is not
    // listed.
    EXPECT_EQ(ads.calls(), (V{"load full-screen a", "load rewarded video b", "show full-screen",
                              "destroy banner"}));
}

}  // namespace
