#pragma once
// RootViewController: the app's root, one instance on the main camera's object of the play
// scene, reached through the static shareDelegate. It owns the one GameData record,
// switches screens by STATE_ID, holds the paused target (the one operation resumed after
// an advert, a message box or an online request), relays sound and music to the
// information board's view, answers the system plug-in's replies (engine messages to its
// named operations) and shows and hides the adverts.
//
// Screens, the play controller, the board, the loading screen and the online component
// are found by class name (the class registry and the live scene), so a state whose view
// class is not registered is logged and not entered.
//
// Split by concern: RootViewController.cpp (wake, states, paused target, plug-in replies),
// _sound.cpp (sound and music relays), _ads.cpp (adverts).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/platform/AdService.h"
#include "engine/platform/IdentityProvider.h"
#include "game/data/GameData.h"

namespace game {

class BasicView;

// The screen state.
enum STATE_ID : std::int32_t {
    LOGO = 0,
    SPLASH = 1,
    MENU = 2,
    SETTING = 3,
    SELECTLOAD = 4,
    LOADGAME = 5,
    SAVEGAME = 6,
    HELP = 7,
    LITTLEGAME = 8,
    SELECT = 9,
    PLAY = 10,
};
const char* stateName(STATE_ID state);       // "LOGO" ... "PLAY"; "?" outside the table
const char* stateViewClass(STATE_ID state);  // the view class opened on entry, or ""

// The save and load screen's modes, its create argument.
enum LOADVIEW_MODE : std::int32_t { LOAD_MODE = 0, SAVE_MODE = 1 };

class RootViewController : public engine::Behaviour {
    ENGINE_BEHAVIOUR(RootViewController, engine::Behaviour)

public:
    // The name of the scene object the root sits on: plug-in replies are sent to it.
    static constexpr const char* kObjectName = "Main Camera";

    RootViewController();
    ~RootViewController() override;

    static RootViewController* shareDelegate;  // the one root controller, or null
    static RootViewController* delegates() { return shareDelegate; }
    // Which offer an advert answered (1 plain, 2 "broken", 3 "destiny"): the online
    // layer's LoginData.adSlot. Until that layer is built it reads 0.
    static std::function<int()> adSlotSource;
    static std::int64_t networkTime;  // the last network time the plug-in sent, ms

    std::unique_ptr<GameData> gamedata;  // made on wake, kept for the app's life
    STATE_ID nowState = LOGO;
    std::string pauseTarget;  // target name of the paused operation; "" when none
    std::string pauseSEL;     // name of the paused operation
    // The instance the target name stood for when paused (null when none was live then):
    // the resume goes to it, and is skipped when it has been destroyed since.
    engine::Ref<engine::Behaviour> pauseObject;
    bool showSplash = true;     // the main menu plays its opening once while set
    bool _p_isGranted = false;  // the storage-permission question is settled

    // Advert slots (a loaded advert each) and the rewarded video's reward flag.
    bool interstitial = false;
    bool bannerView = false;
    bool rewardedAd = false;
    bool getRewardDone = false;
    // The full-screen advert up is a closing mini-game's: its close resumes nothing.
    bool littleGameAdvert = false;
    // Advert unit identifiers: build configuration.
    std::string interstitialUnitId = "dalbrix-fullscreen";
    std::string bannerUnitId = "dalbrix-banner";
    std::string rewardedUnitId = "dalbrix-rewarded";

    // ---- Screens and the main loop ---------------------------------------------------------
    // Closes the view of the current menu state and opens the view of `state`. A state
    // whose view class is not registered is logged and not entered (the current view
    // stays); false then.
    bool setState(STATE_ID state);
    void endLoading();  // the loading screen's curtain has faded out
    // Mini-games: the view of the class named after the game id, opened by name.
    void playGame(int gameid);
    void exitGame(int gameid, const std::string& reward);
    BasicView* basic() const;  // the information board's view MainInfoView, or null
    void loadSysString();      // reloads the system texts
    void wakeupAd();           // asks the plug-in for the device locale
    void requestNetworkTime();

    // ---- The paused target -------------------------------------------------------------------
    void pause(const std::string& target, const std::string& sel);
    void clearPause();
    // Calls the paused operation on its target by name on the next frame, then clears. A
    // target name outside the table or an operation the target lacks is a contract
    // violation; a target that is not live (or was destroyed since) only clears, logged.
    void contiPause();
    // The live object a paused-target name stands for, or null.
    engine::Behaviour* resolveTarget(std::string_view target);

    // ---- Sound relays (RootViewController_sound.cpp) -----------------------------------------
    void playSound(const std::string& name);
    void playSound(const std::string& name, const std::string& folder);
    void playMusic(const std::string& name, bool loop, bool callback);
    void playMusic(const std::string& name, bool loop);
    void playBgSound();  // the settings' background music (fixed track, or the rotation)
    void checkBgSound();
    void mute();
    void stopSound();

    // ---- Plug-in replies (engine messages with one text) --------------------------------------
    void getLocale(const std::string& locale);
    void getNetworkTime(const std::string& timeStr);
    void IsMusicEnabled(const std::string& result);
    void getExitGameResult(const std::string& resultCode);
    void getSinaWeiboResult(const std::string& resultCode);
    void getQQWeiboResult(const std::string& resultCode);
    // A whole number in the reply, or nothing (logged) for any other text.
    static std::optional<std::int64_t> parseReply(std::string_view op, std::string_view text);

    // ---- App pause and focus -------------------------------------------------------------------
    void OnApplicationPause(bool paused);
    void OnApplicationFocus(bool focus);

    // ---- Sign-in (RootViewController_signin.cpp) ----------------------------------------------
    // The identity provider's sign-in; its completion OnAuthenticationFinished hands the
    // account to the online component by name ("loginResult", or "check_login_account"
    // during an account transfer), or ends the pending sign-in ("signInEnded") on a fault
    // or a cancellation. Without a provider the sign-in ends at once without an account.
    void OnSignIn();
    void OnAuthenticationFinished(const engine::SignInResult& result);
    void OnSignOut();
    void OnDisconnect();
    // The identity token of the last sign-in, until the online component takes it (memory
    // only: never stored or logged).
    static std::string signInToken;

    // ---- Adverts (RootViewController_ads.cpp) --------------------------------------------------
    void initAds();
    void RequestInterstitial();
    void CheckAndRequestInterstitial();
    void adsWithFull();
    void showInterstitialAd();
    void closeFullAd();
    void adsWithMid(float x, float y);
    void RequestBanner_mid();
    void adsHide();
    void adsWithSmall();
    void adsWithSmall(const std::string& anchor);
    void adsWithSmart(const std::string& anchor);
    void LoadRewardedVideoAd();
    void CheckAndLoadRewardedVideoAd();
    void showRewardedVideoAd();
    void waitingForRunMainThread(double timer);  // goOnBufferEvent after timer seconds
    void waitingForRunMainThread();              // with 0.1 s
    void onAdEvent(const engine::AdEvent& event);
    // A second advert network and an offer wall that this edition does not have.
    void getAdNetworkRewardResult(const std::string& result);
    void OfferWallCurrencyEarned(const std::string& points);
    void initOfferWall2() {}
    void initAdNetwork() {}
    void initOfferWall() {}
    void awakeAdNetwork() {}

protected:
    void onAwake() override;
    void onUpdate() override;  // the app's focus events: OnApplicationPause and ...Focus
    void onDestroy() override;

private:
    engine::AdService* adService() const;  // null without platform services
    bool online() const;
    void videoClosed();                         // the steps after a rewarded video, reward or not
    void resumeAfterAdvert(bool dropAndQueue);  // the PLAY branch shared by both closings
    engine::Task<> waitThenGoOn(double timer);
    void goOnPlay(std::string_view caller);  // the play controller's goOnBufferEvent, now
    engine::Behaviour* live(std::string_view className) const;
};

}  // namespace game
