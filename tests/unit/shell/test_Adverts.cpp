/*
 * Drives the root controller through the life of its adverts by firing load, open, reward, failure
 * and close events by hand, then checks what the controller did. Requests to the advert service
 * are read back from ads->calls, where 0 is the full-screen format, 1 the banner and 2 the
 * rewarded video. What follows a closing advert depends on the game state: in play it reaches the
 * view's record queue and its goOnBufferEvent call, elsewhere the shop's buttons or the banner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RootFixture.h"
#include "game/shell/SystemMsgView.h"

namespace roottest {
namespace {

using engine::AdEventKind;
using engine::AdFormat;
using game::RootViewController;

// Compared character for character with the last queue entry, so spelling and key order count.
constexpr const char* kAward = R"({"event":"vedioAward","event_id":"getcard","toCharId":"-1"})";

class Adverts : public RootTest {
public:
    // Both showable formats report a load here, so a test can ask for either at once. Two
    // different records are queued so that dropping the first and adding at the end can be told
    // apart.
    Adverts() {
        registerAll();
        vp = &addLive<ViewPlay>();
        vp->tempBufferArr = {"first", "second"};
        ads->fire(AdFormat::FullScreen, AdEventKind::Loaded, "ok");
        ads->fire(AdFormat::RewardedVideo, AdEventKind::Loaded, "ok");
    }
    void enterPlay() { ASSERT_TRUE(root->setState(game::PLAY)); }
    // Replaces the source of the offer number with a constant, so the outcome after an advert is
    // fixed. The number is captured by value because the function outlives this call.
    void slot(int s) {
        RootViewController::adSlotSource = [s] { return s; };
    }
    void busyBox() {
        game::SystemMsgView::create("", true);
        ASSERT_NE(game::SystemMsgView::delegates(), nullptr);
    }
    // A box that is gone and one that is merely disabled both count as closed.
    bool busyOpen() const {
        return game::SystemMsgView::delegates() != nullptr &&
               game::SystemMsgView::delegates()->enabled();
    }
    ViewPlay* vp = nullptr;
};

// Offer 1 drops the first record, leaving "second". Offers 2 and 3 drop it too and add the award
// at the end. The queue and the recorded calls are refilled for each case because the case before
// has changed them.
TEST_F(Adverts, FullScreenClosingInPlayDropsAndQueuesByOffer) {
    struct Case {
        int slot;
        std::vector<std::string> queue;
    };
    const Case cases[] = {{1, {"second"}}, {2, {"second", kAward}}, {3, {"second", kAward}}};
    enterPlay();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        vp->tempBufferArr = {"first", "second"};
        vp->ran.clear();
        slot(c.slot);
        root->adsWithFull();
        EXPECT_TRUE(ads->calls.back() == "show 0");
        ads->fire(AdFormat::FullScreen, AdEventKind::Opened);
        ads->fire(AdFormat::FullScreen, AdEventKind::Closed);
        EXPECT_EQ(vp->tempBufferArr, c.queue);
        EXPECT_EQ(vp->ran, std::vector<std::string>{"goOnBufferEvent"});  // at once
        // Closing uses the advert up, so the next case needs a fresh load before its "show 0".
        ads->fire(AdFormat::FullScreen, AdEventKind::Loaded, "again");
    }
    EXPECT_TRUE(h->log().contains("Interstitial ad full screen content closed."));
}

// A pause names the view and the method to resume with. Closing then runs that method instead of
// goOnBufferEvent, and no record is dropped, unlike a close without a pause. The frame comes
// before the check so that the resumed call has run.
TEST_F(Adverts, FullScreenClosingAfterAPauseResumesItAndLeavesTheQueue) {
    enterPlay();
    root->pause("ViewPlay.delegates", "startMonth1day");
    root->adsWithFull();
    ads->fire(AdFormat::FullScreen, AdEventKind::Closed);
    frames(1);
    EXPECT_EQ(vp->ran, std::vector<std::string>{"startMonth1day"});
    EXPECT_EQ(vp->tempBufferArr, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(root->interstitial);  // hidden: the next request needs a new load
}

// When no advert is shown, the controller takes the closing path itself so that play does not
// stall. With offer 1 each such request drops one record: the wide screen leaves "second", and
// being offline then leaves an empty queue.
TEST_F(Adverts, WideScreensOfflineAndUnloadedGoOnAsIfClosed) {
    enterPlay();
    slot(1);
    h->backend().setScreenSize(2400, 1080);
    frames(1);
    root->adsWithFull();
    EXPECT_FALSE(ads->has("show 0"));
    EXPECT_EQ(vp->tempBufferArr, std::vector<std::string>{"second"});

    // Back to the narrower shape, so that being offline is what stops the advert this time.
    h->backend().setScreenSize(1920, 1080);
    frames(1);
    setOnline(false);
    busyBox();
    root->adsWithFull();
    EXPECT_FALSE(busyOpen());
    EXPECT_TRUE(vp->tempBufferArr.empty());

    setOnline(true);
    // The service's own flag and the controller's flag are both cleared, so neither one reports an
    // advert as ready.
    ads->loaded[0] = false;
    root->interstitial = false;
    vp->ran.clear();
    root->showInterstitialAd();
    EXPECT_TRUE(h->log().contains("Interstitial Ad is not loaded"));
    EXPECT_EQ(vp->ran, std::vector<std::string>{"goOnBufferEvent"});
}

// A failed show ends like a close, with the busy box shut and the queue going on, and its last
// request to the service is a new full-screen load.
TEST_F(Adverts, AFailedShowStillGoesOn) {
    enterPlay();
    busyBox();
    root->showInterstitialAd();
    ads->fire(AdFormat::FullScreen, AdEventKind::FailedToShow, "gone");
    EXPECT_FALSE(busyOpen());
    EXPECT_EQ(vp->ran, std::vector<std::string>{"goOnBufferEvent"});
    EXPECT_TRUE(ads->calls.back() == "load 0");
}

// The busy box is opened first so that a close reaching it would show. In this state it stays open
// and both records remain.
TEST_F(Adverts, InTheMenuAClosingAdvertChangesNothing) {
    ASSERT_TRUE(root->setState(game::MENU));
    busyBox();
    root->closeFullAd();
    EXPECT_TRUE(busyOpen());
    EXPECT_EQ(vp->tempBufferArr.size(), 2u);
}

TEST_F(Adverts, InTheShopAClosingAdvertUnlocksItsButtons) {
    ASSERT_TRUE(root->setState(game::SELECT));
    auto& shop = addLive<StoreView>();
    // Locked by hand, so that the unlocking can be seen.
    shop.lockButton = true;
    busyBox();
    root->closeFullAd();
    EXPECT_FALSE(shop.lockButton);
    EXPECT_FALSE(busyOpen());
}

// No state is set here, so the controller is still in the one it starts with, and closing asks for
// a banner load.
TEST_F(Adverts, AtTheLogoAClosingAdvertAsksForTheBanner) {
    root->closeFullAd();
    EXPECT_TRUE(ads->calls.back() == "load 1");
    ads->fire(AdFormat::Banner, AdEventKind::Loaded, "b");
    EXPECT_TRUE(root->bannerView);
    root->adsWithMid(0, 0);
    EXPECT_TRUE(ads->has("destroy 1"));
    EXPECT_TRUE(h->log().contains("Destroying banner view."));
    // The banner was destroyed just above, so another is reported as loaded to give adsWithSmart
    // one to remove.
    ads->fire(AdFormat::Banner, AdEventKind::Loaded, "b");
    root->adsWithSmart("bc");
    EXPECT_FALSE(root->bannerView);
    EXPECT_FALSE(root->interstitial);
}

TEST_F(Adverts, RewardedVideoWithAndWithoutReward) {
    enterPlay();
    // Offer 2 would add the award, so its absence after the first close comes from the missing
    // reward event.
    slot(2);
    // Closed before its reward: nothing dropped or queued, the queue goes on 0.1 s later.
    busyBox();
    root->showRewardedVideoAd();
    ads->fire(AdFormat::RewardedVideo, AdEventKind::Opened);
    ads->fire(AdFormat::RewardedVideo, AdEventKind::Closed);
    EXPECT_FALSE(busyOpen());
    EXPECT_EQ(vp->tempBufferArr, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(vp->ran.empty());
    h->advance(0.12);
    EXPECT_EQ(vp->ran, std::vector<std::string>{"goOnBufferEvent"});

    // With the reward: the first record goes, the award comes.
    vp->ran.clear();
    ads->fire(AdFormat::RewardedVideo, AdEventKind::Loaded, "ok");
    root->showRewardedVideoAd();
    ads->fire(AdFormat::RewardedVideo, AdEventKind::Opened);
    // The reward arrives before the close and is noted in getRewardDone. The queue is compared
    // after the close: "first" is gone and the award stands behind "second".
    ads->fire(AdFormat::RewardedVideo, AdEventKind::Reward, "", 1, "card");
    EXPECT_TRUE(root->getRewardDone);
    ads->fire(AdFormat::RewardedVideo, AdEventKind::Closed);
    EXPECT_EQ(vp->tempBufferArr, (std::vector<std::string>{"second", kAward}));
    h->advance(0.12);
    EXPECT_EQ(vp->ran, std::vector<std::string>{"goOnBufferEvent"});
    EXPECT_TRUE(h->log().contains("Rewarded ad granted a reward: 1 card"));
}

// Runs once online and once offline, with the video unloaded both times. The box closes during the
// request itself, while the queue goes on after the same short delay as a closed video.
TEST_F(Adverts, AVideoThatCannotBeShownClosesTheBusyBoxAndGoesOn) {
    enterPlay();
    slot(3);
    for (bool offline : {false, true}) {
        SCOPED_TRACE(offline);
        setOnline(!offline);
        ads->loaded[2] = false;
        root->rewardedAd = false;
        vp->ran.clear();
        busyBox();
        root->showRewardedVideoAd();
        EXPECT_FALSE(busyOpen());
        h->advance(0.12);
        EXPECT_EQ(vp->ran, std::vector<std::string>{"goOnBufferEvent"});
        EXPECT_EQ(vp->tempBufferArr.size(), 2u);  // no reward: nothing dropped or queued
    }
}

TEST_F(Adverts, WithoutAdvertsNothingIsLoadedAndNoErrorIsLogged) {
    ads->avail = false;
    // The fixture has already made requests and written log lines, so both records are emptied
    // before the calls under test.
    ads->calls.clear();
    h->log().clear();
    root->RequestInterstitial();
    root->LoadRewardedVideoAd();
    root->adsWithMid(0, 0);
    // Searching backwards from position 0 matches at the very start of the text, so other requests
    // such as a destroy may still occur.
    for (const std::string& call : ads->calls)
        EXPECT_EQ(call.rfind("load", 0), std::string::npos) << call;
    for (const auto& line : h->log().lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(Adverts, EventsAreLoggedWithTheirLines) {
    ads->fire(AdFormat::FullScreen, AdEventKind::FailedToLoad, "");
    // The amount and currency go into the line as given, 0.5 and USD, with no padding zeros.
    ads->fire(AdFormat::FullScreen, AdEventKind::Paid, "", 0.5, "USD");
    ads->fire(AdFormat::Banner, AdEventKind::Clicked);
    ads->fire(AdFormat::RewardedVideo, AdEventKind::Impression);
    EXPECT_TRUE(h->log().contains(
        "Unexpected error: Interstitial load event fired with null ad and null error."));
    EXPECT_TRUE(h->log().contains("Interstitial ad paid 0.5 USD."));
    EXPECT_TRUE(h->log().contains("Banner view was clicked."));
    EXPECT_TRUE(h->log().contains("Rewarded ad recorded an impression."));
}

}  // namespace
}  // namespace roottest
