// The adverts of the root controller: a full-screen advert, the banner and the rewarded
// video on the platform's advert service, and what the game does when each closes. Where no
// advert can be shown (no service, adverts unavailable, offline, nothing loaded, a failed
// show) every path goes on as after a closed advert: the game never waits on an advert.

#include <cstdio>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Steps.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Platform.h"
#include "game/shell/BasicView.h"
#include "game/shell/RootViewController.h"
#include "game/shell/ShellScreens.h"
#include "game/shell/SystemMsgView.h"

namespace game {

namespace {
// Width divided by height. A 1920x1080 screen gives about 1.78 and may show the advert; 2340x1080
// gives about 2.16667, just over the limit, and skips it.
constexpr float kWidestRatio = 2.166666f;  // screens at least this wide show no full-screen advert
constexpr const char* kVideoAward =
    R"({"event":"vedioAward","event_id":"getcard","toCharId":"-1"})";

void note(const std::string& text) {
    engine::logInfo(text);
}

// The head brings its own trailing space, so 0.01 and "USD" give "Interstitial ad paid 0.01 USD."
// The currency is cut to 16 bytes, which keeps the text within the buffer.
std::string money(const char* head, const engine::AdEvent& e) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g %s", e.amount, e.currency.substr(0, 16).c_str());
    return std::string(head) + buf + ".";
}
}  // namespace

// The pointer is borrowed from the platform, which keeps ownership. It is null without a platform
// or without an advert service, so callers test it each time.
engine::AdService* RootViewController::adService() const {
    auto* p = runtime().services().find<engine::Platform>();
    return p != nullptr ? p->adverts.get() : nullptr;
}

bool RootViewController::online() const {
    auto* reach = runtime().services().find<engine::Reachability>();
    // A game without a reachability service counts as offline.
    return reach != nullptr && reach->isNetworkReachable();
}

void RootViewController::initAds() {
    // The listener goes in before the first loads, so an event raised while a load is being
    // started is not lost. It holds this object, and onDestroy takes it out again.
    if (engine::AdService* ads = adService())
        ads->setListener([this](const engine::AdEvent& e) { onAdEvent(e); });
    RequestInterstitial();
    LoadRewardedVideoAd();
}

// ---- Full-screen advert ----------------------------------------------------------------------

void RootViewController::RequestInterstitial() {
    note("RequestInterstitial - adUnitId = " + interstitialUnitId);
    engine::AdService* ads = adService();
    // The old advert is released and the flag cleared before the new load. The flag turns true
    // again only with the Loaded event, so a failed load leaves it false and no stale advert is
    // counted as ready.
    if (ads != nullptr && interstitial) ads->destroy(engine::AdFormat::FullScreen);
    interstitial = false;
    if (ads == nullptr || !ads->available()) return;  // nothing to load: shows go straight on
    note("Loading the interstitial ad.");
    ads->load(engine::AdFormat::FullScreen, interstitialUnitId);
}

void RootViewController::CheckAndRequestInterstitial() {
    engine::AdService* ads = adService();
    // The flag and the service must agree; if either says there is no advert, a fresh one is
    // requested.
    if (interstitial && ads != nullptr && ads->isLoaded(engine::AdFormat::FullScreen))
        note("Interstitial Ad is already loaded");
    else
        RequestInterstitial();
}

void RootViewController::adsWithFull() {
    if (online()) {
        const int w = runtime().input().screenWidth;
        const int h = runtime().input().screenHeight;
        // A height of 0 would divide by zero, so the ratio becomes 0 instead, which counts as a
        // narrow screen.
        const float ratio = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 0.0f;
        note("adsWithFull " + std::to_string(w) + "x" + std::to_string(h) + " ratio " +
             std::to_string(ratio));
        if (ratio < kWidestRatio) {
            showInterstitialAd();
            return;
        }
    }
    // Reached when offline or on a screen too wide: the game goes on as though an advert had just
    // been closed.
    closeFullAd();
}

void RootViewController::showInterstitialAd() {
    engine::AdService* ads = adService();
    // After show() this method is done, and the next step comes from the Closed or FailedToShow
    // event in onAdEvent. When any condition fails no event will come, so closeFullAd is called
    // directly.
    if (online() && interstitial && ads != nullptr && ads->available() &&
        ads->isLoaded(engine::AdFormat::FullScreen)) {
        ads->show(engine::AdFormat::FullScreen);  // a show that cannot happen reports Closed
        return;
    }
    note("Interstitial Ad is not loaded");
    closeFullAd();
}

// The order of the tests decides who goes on. The menu needs nothing and the logo screen asks for
// a banner. For the rest the message box is removed first; then an open store takes precedence
// over a paused operation, and that over the play controller's event queue.
void RootViewController::closeFullAd() {
    if (nowState == MENU) return;
    if (nowState == LOGO) {
        adsWithMid(0, 0);
        return;
    }
    SystemMsgView::deleteSelf();
    if (auto* shop = dynamic_cast<BasicView*>(live("StoreView"));
        shop != nullptr && shop->enabled()) {
        // The store waits with its button locked; unlocking it is all the resuming it needs, and
        // the paused target is left untouched.
        shop->lockButton = false;
        adsHide();
        return;
    }
    if (nowState != PLAY) return;
    if (!pauseTarget.empty()) {
        // contiPause only queues the operation, so adsHide has run by the time the operation
        // starts.
        contiPause();
        adsHide();
        return;
    }
    // The event has to leave the queue before play goes on, or the same offer would still be first
    // in line. Unlike a video, a full-screen advert needs no reward for this.
    resumeAfterAdvert(true);
    goOnPlay("closeFullAd");
}

void RootViewController::goOnPlay(std::string_view caller) {
    engine::Behaviour* vp = live("ViewPlay");
    // The operation is looked up first so that a play controller without it gives a warning; the
    // caller's name serves only that log line.
    if (vp != nullptr && vp->ops().find("goOnBufferEvent") != nullptr)
        vp->callNow("goOnBufferEvent");
    else
        engine::logWarning(std::string(caller) + ": no play controller to go on");
}

// Drops the event the advert was offered for and, for a "broken" or "destiny" offer,
// queues the card award.
void RootViewController::resumeAfterAdvert(bool dropAndQueue) {
    // False comes from a video closed without its reward: the event then stays in the queue and no
    // award is added.
    if (!dropAndQueue) return;
    auto* queue = dynamic_cast<PendingEvents*>(live("ViewPlay"));
    if (queue == nullptr) return;
    queue->removeTempBuffer1st();
    // Without a source the slot counts as 0. Slots 0 and 1 only drop the event, while 2 and 3 drop
    // it and add the card award, in that order, so the award itself is not the one removed.
    const int slot = adSlotSource ? adSlotSource() : 0;
    if (slot == 2 || slot == 3) queue->addTempBuffer(kVideoAward);
}

// ---- Banner ------------------------------------------------------------------------------------

void RootViewController::adsWithMid(float, float) {
    // The position is not used, so the banner is requested the same way for any coordinates.
    note("adsWithMid");
    RequestBanner_mid();
}

void RootViewController::RequestBanner_mid() {
    engine::AdService* ads = adService();
    // Leaves before touching the current banner: one that is already up stays when no replacement
    // can be loaded.
    if (!online() || ads == nullptr || !ads->available()) return;
    if (bannerView) {
        note("Destroying banner view.");
        ads->destroy(engine::AdFormat::Banner);
        bannerView = false;
    }
    // bannerView stays false until the Loaded event, so a banner still on its way is not seen by
    // adsHide.
    ads->load(engine::AdFormat::Banner, bannerUnitId);
}

void RootViewController::adsHide() {
    engine::AdService* ads = adService();
    // Only adverts whose Loaded event has arrived are destroyed. The flags are cleared even
    // without a service, and the rewarded video is left alone. Since the full-screen advert goes
    // too, CheckAndRequestInterstitial will load a new one when next called.
    if (bannerView && ads != nullptr) ads->destroy(engine::AdFormat::Banner);
    if (interstitial && ads != nullptr) ads->destroy(engine::AdFormat::FullScreen);
    bannerView = false;
    interstitial = false;
}

// The small and smart banner calls, whatever anchor they are given, show nothing and only take
// down what is up.
void RootViewController::adsWithSmall() {
    adsHide();
}
void RootViewController::adsWithSmall(const std::string&) {
    adsHide();
}
void RootViewController::adsWithSmart(const std::string&) {
    adsHide();
}

// ---- Rewarded video ----------------------------------------------------------------------------

void RootViewController::LoadRewardedVideoAd() {
    note("LoadRewardedVideoAd - adUnitId = " + rewardedUnitId);
    engine::AdService* ads = adService();
    // Follows the same order as RequestInterstitial: release, clear the flag, then load, with
    // rewardedAd set again by the Loaded event.
    if (ads != nullptr && rewardedAd) ads->destroy(engine::AdFormat::RewardedVideo);
    rewardedAd = false;
    if (ads == nullptr || !ads->available()) return;
    note("Loading the rewarded ad.");
    ads->load(engine::AdFormat::RewardedVideo, rewardedUnitId);
}

void RootViewController::CheckAndLoadRewardedVideoAd() {
    engine::AdService* ads = adService();
    if (rewardedAd && ads != nullptr && ads->isLoaded(engine::AdFormat::RewardedVideo))
        note("rewardedAd is already loaded");
    else
        LoadRewardedVideoAd();
}

void RootViewController::showRewardedVideoAd() {
    engine::AdService* ads = adService();
    // As with the full-screen advert, a successful show() hands over to the events, and a refused
    // one has to run the closing steps itself.
    if (online() && rewardedAd && ads != nullptr && ads->available() &&
        ads->isLoaded(engine::AdFormat::RewardedVideo)) {
        ads->show(engine::AdFormat::RewardedVideo);
        return;
    }
    note("rewardedAd is not loaded");
    // Cleared so that a reward left from an earlier video is not paid out for one that was not
    // shown.
    getRewardDone = false;
    videoClosed();  // as a video closed before its reward: the busy box closes, play goes on
}

void RootViewController::videoClosed() {
    // Loading the next video comes first and happens in every state, so the early returns below do
    // not leave the game without one.
    LoadRewardedVideoAd();
    SystemMsgView::deleteSelf();
    if (nowState != PLAY) return;
    // A paused operation takes the place of the event steps below, as in closeFullAd.
    if (!pauseTarget.empty()) {
        contiPause();
        adsHide();
        return;
    }
    // With the reward earned the event is dropped and perhaps an award queued; without it the
    // queue stays as it was. Play goes on after 0.1 s in both cases.
    resumeAfterAdvert(getRewardDone);
    waitingForRunMainThread(0.1);
}

void RootViewController::waitingForRunMainThread(double timer) {
    // Starts the wait as a separate sequence of steps and returns at once, so an advert callback
    // is not held up.
    startSteps(waitThenGoOn(timer));
}
void RootViewController::waitingForRunMainThread() {
    waitingForRunMainThread(0.1);
}

engine::Task<> RootViewController::waitThenGoOn(double timer) {
    co_await engine::waitSeconds(timer);
    // The play controller is looked up after the wait, so one that has gone in the meantime leads
    // to a warning and not to a stale pointer.
    goOnPlay("waitingForRunMainThread");
}

// Both stay registered as operations, so a message with either name is accepted and has no effect.
void RootViewController::getAdNetworkRewardResult(const std::string&) {}
void RootViewController::OfferWallCurrencyEarned(const std::string&) {}

// ---- Advert events -----------------------------------------------------------------------------

void RootViewController::onAdEvent(const engine::AdEvent& e) {
    using K = engine::AdEventKind;
    // The service's text is cut to 400 bytes before it goes into the log lines below.
    const std::string msg = e.message.substr(0, 400);
    switch (e.format) {
        case engine::AdFormat::FullScreen:
            switch (e.kind) {
                case K::Loaded:
                    note("Interstitial ad loaded with response : " + msg);
                    // The only place where this flag turns true; showInterstitialAd and adsHide
                    // rely on it.
                    interstitial = true;
                    break;
                case K::FailedToLoad:
                    if (msg.empty())
                        engine::logError(
                            "Unexpected error: Interstitial load event fired with null ad and null "
                            "error.");
                    else
                        engine::logError("Interstitial ad failed to load an ad with error : " +
                                         msg);
                    break;
                case K::Paid:
                    note(money("Interstitial ad paid ", e));
                    break;
                case K::Impression:
                    note("Interstitial ad recorded an impression.");
                    break;
                case K::Clicked:
                    note("Interstitial ad was clicked.");
                    break;
                case K::Opened:
                    note("Interstitial ad full screen content opened.");
                    break;
                case K::Reward:
                    break;
                case K::Closed:
                    note("Interstitial ad full screen content closed.");
                    // The next advert is requested before the closing steps, and so also when a
                    // mini-game's advert ends the case early.
                    RequestInterstitial();
                    // A closing mini-game's advert: nothing waits on it.
                    if (std::exchange(littleGameAdvert, false)) break;
                    closeFullAd();
                    break;
                case K::FailedToShow:
                    engine::logError(
                        "Interstitial ad failed to open full screen content with error : " + msg);
                    RequestInterstitial();
                    // exchange reads the mini-game flag and clears it in one step, so it covers
                    // this one advert and the next closing resumes play as usual.
                    if (std::exchange(littleGameAdvert, false)) break;
                    closeFullAd();  // the busy box must not stay and play must go on
                    break;
            }
            break;
        case engine::AdFormat::Banner:
            switch (e.kind) {
                case K::Loaded:
                    note("Banner view loaded an ad with response : " + msg);
                    // From here on adsHide and RequestBanner_mid know there is a banner to
                    // destroy.
                    bannerView = true;
                    break;
                case K::FailedToLoad:
                    engine::logError("Banner view failed to load an ad with error : " + msg);
                    break;
                case K::Paid:
                    note(money("Banner view paid ", e));
                    break;
                case K::Impression:
                    note("Banner view recorded an impression.");
                    break;
                case K::Clicked:
                    note("Banner view was clicked.");
                    break;
                case K::Opened:
                    note("Banner view full screen content opened.");
                    break;
                case K::Closed:
                    note("Banner view full screen content closed.");
                    break;
                // Neither kind has any effect for a banner; they are listed so that the switch
                // names every kind handled for the other formats.
                case K::Reward:
                case K::FailedToShow:
                    break;
            }
            break;
        case engine::AdFormat::RewardedVideo:
            switch (e.kind) {
                case K::Loaded:
                    note("Rewarded ad loaded with response : " + msg);
                    rewardedAd = true;
                    break;
                case K::FailedToLoad:
                    engine::logError("Rewarded ad failed to load an ad with error : " + msg);
                    break;
                case K::Paid:
                    note(money("Rewarded ad paid ", e));
                    break;
                case K::Impression:
                    note("Rewarded ad recorded an impression.");
                    break;
                case K::Clicked:
                    note("Rewarded ad was clicked.");
                    break;
                case K::Opened:
                    note("Rewarded ad full screen content opened.");
                    // A video's usual course is Opened, Reward, Closed. Clearing the flag at the
                    // start ties it to this showing, so a video closed early counts as unrewarded
                    // even after an earlier one paid out.
                    getRewardDone = false;
                    break;
                case K::Reward: {
                    char buf[96];
                    std::snprintf(buf, sizeof buf, "Rewarded ad granted a reward: %g %s", e.amount,
                                  e.currency.substr(0, 32).c_str());
                    note(buf);
                    // Only noted here; videoClosed acts on it once the video has closed, so the
                    // queue does not change while the video is still up.
                    getRewardDone = true;
                    break;
                }
                case K::Closed:
                    note("Rewarded ad full screen content closed.");
                    videoClosed();
                    break;
                case K::FailedToShow:
                    engine::logError(
                        "Rewarded ad failed to open full screen content with error : " + msg);
                    // A failed show may come without an Opened event, so the flag is cleared here
                    // as well before the closing steps read it.
                    getRewardDone = false;
                    videoClosed();  // reloads, closes the busy box, goes on without reward
                    break;
            }
            break;
    }
}

}  // namespace game
