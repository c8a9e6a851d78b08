/*
 * Checks the advert service that shows its own timed cards. Calls to load and show answer through
 * events that arrive on the next frame, so the tests step the harness before reading the recorder.
 * The cases cover a service with no adverts, the 3 s wait before a card may close, the 5 s needed
 * for a reward, and the rule of one open card at a time.
 */
#include "backend/standin/HouseAdService.h"

#include <gtest/gtest.h>

#include "AdEvents.h"
#include "Harness.h"

namespace {

using backend::HouseAdService;
using engine::AdFormat;
using V = std::vector<std::string>;

TEST(HouseAdService, WithoutAdvertsEveryShowTakesTheClosedPathAtOnce) {
    test::Harness h;
    HouseAdService ads(h.rt(), false);
    test::AdEvents ev;
    ev.attach(ads, h.rt());
    ads.load(AdFormat::FullScreen, "unit");
    ads.load(AdFormat::Banner, "unit");
    EXPECT_FALSE(ads.isLoaded(AdFormat::FullScreen));
    // A refused show still reports "closed", so a game waiting for the advert to end can carry on;
    // the rewarded format gets the same answer without having been loaded.
    EXPECT_FALSE(ads.show(AdFormat::FullScreen));
    EXPECT_FALSE(ads.show(AdFormat::RewardedVideo));
    EXPECT_TRUE(ev.lines.empty());  // never inside the call
    h.frames(1);
    // Requested at frame 0, delivered together at frame 1 in the order of the calls.
    EXPECT_EQ(ev.lines, (V{"failed to load@1", "failed to load@1", "closed@1", "closed@1"}));
    EXPECT_FALSE(ads.showing());
    EXPECT_FALSE(ads.bannerShown());
}

TEST(HouseAdService, AFullScreenCardClosesOnlyAfterThreeSeconds) {
    test::Harness h;
    HouseAdService ads(h.rt(), true);
    test::AdEvents ev;
    ev.attach(ads, h.rt());
    ads.load(AdFormat::FullScreen, "unit");
    h.frames(1);
    ASSERT_TRUE(ads.isLoaded(AdFormat::FullScreen));
    ASSERT_TRUE(ads.show(AdFormat::FullScreen));       // shown at frame 1
    EXPECT_FALSE(ads.isLoaded(AdFormat::FullScreen));  // a load shows once
    EXPECT_TRUE(h.rt().hasPending());                  // waiting for the player
    // 179 frames of 16667 microseconds are 2983393, just under 3 s; the next one makes 3000060.
    h.frames(179);                                     // 2.98 s
    EXPECT_FALSE(ads.canClose());
    EXPECT_FALSE(ads.requestClose());
    h.frames(1);  // 3.0 s
    EXPECT_TRUE(ads.canClose());
    EXPECT_TRUE(ads.requestClose());
    // The card is gone as soon as the request is accepted, while its "closed" event needs one more
    // frame.
    EXPECT_FALSE(ads.showing());
    h.frames(1);
    EXPECT_EQ(ev.kinds(), (V{"loaded", "opened", "impression", "closed"}));
    EXPECT_FALSE(ads.show(AdFormat::FullScreen));  // needs a new load
}

TEST(HouseAdService, ARewardedCardGrantsItsRewardAfterFiveSeconds) {
    struct Case {
        double closeAt;
        V expected;
    };
    // Both times lie past the 3 s after which a card may close, but 3.5 falls short of the 5 s for
    // the reward and 6.0 exceeds it.
    for (const auto& c : {Case{3.5, {"opened", "impression", "closed"}},
                          Case{6.0, {"opened", "impression", "reward", "closed"}}}) {
        test::Harness h;
        HouseAdService ads(h.rt(), true);
        ads.load(AdFormat::RewardedVideo, "unit");
        h.frames(1);
        test::AdEvents ev;
        // Attached after the frame that delivered "loaded", which is why the expected lists begin
        // with "opened".
        ev.attach(ads, h.rt());
        ASSERT_TRUE(ads.show(AdFormat::RewardedVideo));
        h.advance(c.closeAt);
        // Read while the card is still up, before the request to close it.
        EXPECT_EQ(ads.card()->rewarded, c.closeAt >= 5.0);
        EXPECT_TRUE(ads.requestClose());
        h.frames(1);
        EXPECT_EQ(ev.kinds(), c.expected) << c.closeAt;
        for (const auto& e : ev.events) {
            if (e.kind == engine::AdEventKind::Reward) {
                EXPECT_EQ(e.amount, 1);
            }
        }
    }
}

TEST(HouseAdService, OneCardAtATimeAndBannersUntilDestroyed) {
    test::Harness h;
    HouseAdService ads(h.rt(), true);
    test::AdEvents ev;
    ev.attach(ads, h.rt());
    ads.load(AdFormat::FullScreen, "a");
    ads.load(AdFormat::RewardedVideo, "b");
    ads.load(AdFormat::Banner, "c");
    h.frames(1);
    // A banner appears once its load lands, with no call to show.
    EXPECT_TRUE(ads.bannerShown());
    ASSERT_TRUE(ads.show(AdFormat::FullScreen));
    // An open card makes this "failed to show" rather than "closed", and the refused advert keeps
    // its load.
    EXPECT_FALSE(ads.show(AdFormat::RewardedVideo));
    h.frames(1);
    EXPECT_EQ(ev.kinds(),
              (V{"loaded", "loaded", "loaded", "opened", "impression", "failed to show"}));
    EXPECT_TRUE(ads.isLoaded(AdFormat::RewardedVideo));  // still there for later
    ads.destroy(AdFormat::Banner);
    EXPECT_FALSE(ads.bannerShown());
    ads.destroy(AdFormat::RewardedVideo);
    EXPECT_FALSE(ads.isLoaded(AdFormat::RewardedVideo));
}

}  // namespace
