/*
 * Runs the root object from wake to destruction and carries three flows through it. Screen changes
 * check that the next view can be opened, close the old one, open the new one and only then move
 * nowState. A paused operation is kept as names plus the instance they stood for, and is queued by
 * name when something resumes it. Plug-in replies arrive as text through the operation table, are
 * parsed, and update settings or open the first screen. Views and controllers are looked up by
 * class name at the moment of use, so their absence is handled at each call.
 */
#include "game/shell/RootViewController.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/sprite/Camera.h"
#include "engine/store/Stores.h"
#include "game/data/MySettings.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/shell/BasicView.h"
#include "game/shell/ShellScreens.h"
#include "game/shell/SystemObserver.h"

namespace game {

RootViewController* RootViewController::shareDelegate = nullptr;
std::function<int()> RootViewController::adSlotSource;
std::int64_t RootViewController::networkTime = 0;

namespace {
// Initialising this constant runs the registration during static initialisation; its value carries
// nothing. The registered function puts the three statics above back to their starting values, so
// another static defined here would need a line in it too.
const bool kStaticsReset = [] {
    engine::Runtime::registerStaticReset("shell.RootViewController", [] {
        RootViewController::shareDelegate = nullptr;
        RootViewController::adSlotSource = nullptr;
        RootViewController::networkTime = 0;
    });
    return true;
}();

// The paused-target names and the class of the object each one stands for. The online
// layer's "Globals.delegates" resolves too, so its paused steps are not lost.
struct TargetName {
    std::string_view name;
    std::string_view className;
};
// Both resolveTarget and contiPause read this table, so one new row makes a name resolvable and
// known at once. The left side must match the text given to pause() exactly: "ViewPlay.imgBG", for
// example, leads to the live BackGroundView.
constexpr TargetName kTargets[] = {
    {"RootViewController", "RootViewController"},
    {"ViewPlay.imgBG", "BackGroundView"},
    {"ViewPlay.delegates", "ViewPlay"},
    {"SelectView.delegates", "SelectView"},
    {"MenuView.delegates", "MenuView"},
    {"LoadingView.delegates", "LoadingView"},
    {"Globals.delegates", "Globals"},
};

// The mini-game view classes by game id (1 to 5).
constexpr const char* kLittleGames[] = {"AngelCoinGame", "ShootGodGame", "GuessRabbitGame",
                                        "MatchCardGame", "RouletteGame"};

void note(std::string_view text) {
    engine::logInfo(text);
}
}  // namespace

// The switch has no default, which lets a compiler warn when a new state lacks a case. A number
// cast to the enum from outside its range falls through to "?", so the result can go into a log
// line without a null check.
const char* stateName(STATE_ID state) {
    switch (state) {
        case LOGO:
            return "LOGO";
        case SPLASH:
            return "SPLASH";
        case MENU:
            return "MENU";
        case SETTING:
            return "SETTING";
        case SELECTLOAD:
            return "SELECTLOAD";
        case LOADGAME:
            return "LOADGAME";
        case SAVEGAME:
            return "SAVEGAME";
        case HELP:
            return "HELP";
        case LITTLEGAME:
            return "LITTLEGAME";
        case SELECT:
            return "SELECT";
        case PLAY:
            return "PLAY";
    }
    return "?";
}

// LOADGAME and SAVEGAME share one view, and setState tells them apart by the mode it passes.
// SPLASH and PLAY give the empty string, which setState takes to mean that there is no view to
// look up or create.
const char* stateViewClass(STATE_ID state) {
    switch (state) {
        case LOGO:
            return "SplashView";
        case MENU:
            return "MenuView";
        case SETTING:
            return "SettingView";
        case SELECTLOAD:
            return "MenuSelectView";
        case LOADGAME:
        case SAVEGAME:
            return "LoadView";
        case HELP:
            return "HelpView";
        case LITTLEGAME:
            return "LittleGameView";
        case SELECT:
            return "SelectView";
        case SPLASH:
        case PLAY:
            break;
    }
    return "";
}

// The strings are the names by which messages and callLater or callNow reach these methods, so
// renaming a method must leave its string alone unless the senders change too.
ENGINE_OPS(RootViewController) {
    ops.add("contiPause", &RootViewController::contiPause);
    ops.add("clearPause", &RootViewController::clearPause);
    ops.add("endLoading", &RootViewController::endLoading);
    ops.add("loadSysString", &RootViewController::loadSysString);
    ops.add("wakeupAd", &RootViewController::wakeupAd);
    ops.add("getLocale", &RootViewController::getLocale);
    ops.add("getNetworkTime", &RootViewController::getNetworkTime);
    ops.add("IsMusicEnabled", &RootViewController::IsMusicEnabled);
    ops.add("getExitGameResult", &RootViewController::getExitGameResult);
    ops.add("getSinaWeiboResult", &RootViewController::getSinaWeiboResult);
    ops.add("getQQWeiboResult", &RootViewController::getQQWeiboResult);
    ops.add("playBgSound", &RootViewController::playBgSound);
    ops.add("checkBgSound", &RootViewController::checkBgSound);
    ops.add("mute", &RootViewController::mute);
    ops.add("stopSound", &RootViewController::stopSound);
    ops.add("RequestInterstitial", &RootViewController::RequestInterstitial);
    ops.add("CheckAndRequestInterstitial", &RootViewController::CheckAndRequestInterstitial);
    ops.add("adsWithFull", &RootViewController::adsWithFull);
    ops.add("showInterstitialAd", &RootViewController::showInterstitialAd);
    ops.add("closeFullAd", &RootViewController::closeFullAd);
    ops.add("RequestBanner_mid", &RootViewController::RequestBanner_mid);
    ops.add("adsHide", &RootViewController::adsHide);
    // adsWithSmall is overloaded, so a plain member pointer would be ambiguous; the lambda picks
    // the version that takes the message's text.
    ops.addFn("adsWithSmall",
              [](RootViewController& r, const std::string& a) { r.adsWithSmall(a); });
    ops.add("adsWithSmart", &RootViewController::adsWithSmart);
    ops.add("LoadRewardedVideoAd", &RootViewController::LoadRewardedVideoAd);
    ops.add("CheckAndLoadRewardedVideoAd", &RootViewController::CheckAndLoadRewardedVideoAd);
    ops.add("showRewardedVideoAd", &RootViewController::showRewardedVideoAd);
    // Overloaded as well: the message's text is dropped and the version with the fixed 0.1 s wait
    // runs.
    ops.addFn("waitingForRunMainThread",
              [](RootViewController& r, const std::string&) { r.waitingForRunMainThread(); });
    ops.add("getAdNetworkRewardResult", &RootViewController::getAdNetworkRewardResult);
    ops.add("OfferWallCurrencyEarned", &RootViewController::OfferWallCurrencyEarned);
    ops.add("initOfferWall2", &RootViewController::initOfferWall2);
    ops.add("initAdNetwork", &RootViewController::initAdNetwork);
    ops.add("initOfferWall", &RootViewController::initOfferWall);
    ops.add("awakeAdNetwork", &RootViewController::awakeAdNetwork);
}

RootViewController::RootViewController() = default;
RootViewController::~RootViewController() = default;

// Before any view of the play scene starts.
void RootViewController::onAwake() {
    // Set first, so that whatever the following steps set off can already reach the root through
    // the static.
    shareDelegate = this;
    // Sign-in settings (web client id, ID-token request) belong to the identity provider's
    // stand-in, which carries them itself; nothing to build here.
    initAds();
    gamedata = std::make_unique<GameData>();
    // The lunisolar calendar is the static LunarCalendar::_self, alive before any object.
    SYSTEM_MSG::loadFromFile();
}

void RootViewController::onDestroy() {
    // The listener set in initAds captures this object, so it has to be removed before the object
    // goes; a later advert event would otherwise call into freed memory.
    if (engine::AdService* ads = adService()) ads->setListener(nullptr);
    // The static is cleared only while it still points here. If another root has woken since, its
    // pointer stays in place.
    if (shareDelegate == this) shareDelegate = nullptr;
    gamedata.reset();
}

// Gives null when no such object is live. Callers ask again on each use and do not keep the
// pointer, because a view can be destroyed between two calls.
engine::Behaviour* RootViewController::live(std::string_view className) const {
    return runtime().scene().findLive(className);
}

// ---- Screens ---------------------------------------------------------------------------------

bool RootViewController::setState(STATE_ID state) {
    // The enum has a fixed 32-bit base, so a cast integer such as 11 or -1 is a legal value and
    // must be turned away here.
    if (state < LOGO || state > PLAY) {
        engine::logWarning("setState: no state " + std::to_string(static_cast<int>(state)));
        return false;
    }
    const std::string next = stateViewClass(state);
    engine::GameObject* play = BasicView::playObject();
    // This test comes before anything is closed, so a refused change leaves the current screen up.
    // It passes when the view is already live, or when there is a play object to hold it and its
    // class is registered; that is also why play can be dereferenced further down without another
    // check.
    if (!next.empty() && live(next) == nullptr &&
        (play == nullptr || !runtime().classes().has(next))) {
        engine::logWarning(std::string("setState ") + stateName(state) + ": no view " + next +
                           (play == nullptr ? " (no play object)" : " registered") +
                           "; staying in " + stateName(nowState));
        return false;
    }
    // Only the states from MENU (2) to SELECT (9) have a view to close here; LOGO, SPLASH and PLAY
    // are left alone. Going from MENU to SETTING, for instance, calls exitView on MenuView before
    // SettingView opens. A view that is already disabled is not exited a second time.
    if (nowState >= MENU && nowState <= SELECT) {
        if (auto* v = dynamic_cast<BasicView*>(live(stateViewClass(nowState)));
            v != nullptr && v->enabled())
            v->exitView();
    }
    if (state == LOGO) {
        if (auto* cam = gameObject().getComponent<engine::Camera>()) cam->clearColor = {1, 1, 1, 1};
    }
    // The board is expected to be live already and is only enabled, not created. Without one the
    // change is logged, yet nowState still becomes PLAY and the result is true.
    if (state == PLAY) {
        if (engine::Behaviour* board = live("BackGroundView"))
            board->setEnabled(true);
        else
            engine::logWarning("setState PLAY: no board view");
    } else if (!next.empty()) {
        engine::Behaviour* view = live(next);
        if (view == nullptr) view = runtime().classes().create(next, *play);
        if (view != nullptr) {
            // A ScreenView opens through openScreen with a mode, which is SAVE_MODE for SAVEGAME
            // and LOAD_MODE for every other state. Other views are simply enabled.
            if (auto* screen = dynamic_cast<ScreenView*>(view))
                screen->openScreen(state == SAVEGAME ? SAVE_MODE : LOAD_MODE);
            else
                view->setEnabled(true);
        }
    }
    // Assigned last, so exitView and openScreen above still see the state being left.
    nowState = state;
    return true;
}

void RootViewController::endLoading() {
    // A late call after the player has left for another screen must not start a round.
    if (nowState != PLAY) return;
    adsHide();
    if (engine::Behaviour* vp = live("ViewPlay"))
        vp->callLater("startThisRound", 0.25);
    else
        engine::logWarning("endLoading: no play controller");
}

void RootViewController::playGame(int gameid) {
    engine::GameObject* play = BasicView::playObject();
    // The range check protects the index into the five class names below, and the play object is
    // needed to hold the view.
    if (gameid < 1 || gameid > 5 || play == nullptr) {
        engine::logWarning("playGame: no mini-game " + std::to_string(gameid));
        return;
    }
    // On the board the game is the current seat's; elsewhere it is practice.
    int seatChar = -1;
    // A negative character id means that nobody is there to receive the result, so the game is
    // refused before adverts are hidden or a view is opened. Outside PLAY seatChar stays -1, which
    // later selects init() without arguments.
    if (nowState == PLAY) {
        const auto* seat = dynamic_cast<const CurrentSeat*>(live("ViewPlay"));
        seatChar = seat != nullptr ? seat->currentCharId() : -1;
        if (seatChar < 0) {
            engine::logWarning("playGame: no current seat for mini-game " + std::to_string(gameid));
            return;
        }
        adsHide();
    }
    // The mini-game's create: its view by class name, added when missing, else enabled.
    const char* cls = kLittleGames[gameid - 1];
    // Ids start at 1 and the array at 0, so game 1 is AngelCoinGame and game 5 is RouletteGame. A
    // component left from an earlier game is enabled again, which avoids adding a second one.
    engine::Behaviour* game = play->getComponent(cls);
    if (game != nullptr)
        game->setEnabled(true);
    else
        game = runtime().classes().create(cls, *play);
    if (game == nullptr) return;  // logged by the registry
    BasicView::gc();
    auto* mini = dynamic_cast<MiniGameView*>(game);
    if (mini == nullptr) return;
    // Character id 0 is valid, hence the comparison with zero and not a plain truth test.
    if (seatChar >= 0)
        mini->init(seatChar, false);
    else
        mini->init();
}

// Id and reward travel as one text joined by a semicolon: game 2 with reward "50" arrives as
// "2;50". Without a play controller that has the operation, the reward is passed to nobody, but
// the background sound is still checked.
void RootViewController::exitGame(int gameid, const std::string& reward) {
    // The seat whose turn it is takes the reward, through the play controller.
    if (engine::Behaviour* vp = live("ViewPlay");
        vp != nullptr && vp->ops().find("checkGameReward") != nullptr)
        vp->callNow("checkGameReward", std::to_string(gameid) + ";" + reward);
    checkBgSound();
}

// dynamic_cast turns a null component into null, so callers get null both when the view is absent
// and when there is no play object.
BasicView* RootViewController::basic() const {
    engine::GameObject* play = BasicView::playObject();
    if (play == nullptr) return nullptr;
    return dynamic_cast<BasicView*>(play->getComponent("MainInfoView"));
}

void RootViewController::loadSysString() {
    SYSTEM_MSG::loadFromFile();
}

// Asks only when a login is present. The object's name goes along as the address for the answer,
// which comes back through the getLocale operation.
void RootViewController::wakeupAd() {
    if (MySettings::IS_LOGIN()) SystemObserver::getLocale(gameObject().name());
}

// networkTime keeps its old value until the answer arrives and parses as a number.
void RootViewController::requestNetworkTime() {
    SystemObserver::getNetworkTime(gameObject().name());
}

// ---- The paused target ------------------------------------------------------------------------

void RootViewController::pause(const std::string& target, const std::string& sel) {
    // There is a single slot, so a second pause replaces the first. The names are not checked
    // here; contiPause does that on resuming.
    pauseTarget = target;
    pauseSEL = sel;
    // Resolved now and not only on resuming, so that a new object of the same class does not
    // receive an operation meant for the old one.
    pauseObject = target.empty() ? nullptr : resolveTarget(target);
}

void RootViewController::clearPause() {
    pause({}, {});
}

engine::Behaviour* RootViewController::resolveTarget(std::string_view target) {
    for (const TargetName& t : kTargets) {
        if (t.name != target) continue;
        // The root answers for itself, without a search of the scene.
        if (t.className == "RootViewController") return this;
        return live(t.className);
    }
    // Null stands for an unknown name here and for a known one with no live object above;
    // contiPause searches the table itself to tell them apart.
    return nullptr;
}

void RootViewController::contiPause() {
    // The slot is copied and then emptied before any check, so every early return leaves it clear
    // and a pause made later is not wiped by this call.
    const std::string target = pauseTarget;
    const std::string sel = pauseSEL;
    const engine::Ref<engine::Behaviour> paused = pauseObject;
    clearPause();
    if (target.empty()) return;
    const bool known = std::any_of(std::begin(kTargets), std::end(kTargets),
                                   [&target](const TargetName& t) { return t.name == target; });
    if (!known) {
        engine::contractViolation("contiPause: unknown target " + target + " for " + sel);
        return;
    }
    // A recorded instance is used even if it has since gone, which ends in the warning below. Only
    // when nothing was live at the time of the pause is the name looked up again.
    engine::Behaviour* object = paused.wasSet() ? paused.get() : resolveTarget(target);
    if (object == nullptr || object->destroyRequested()) {
        engine::logWarning("contiPause: no live target " + target + " for " + sel);
        return;
    }
    if (object->ops().find(sel) == nullptr) {
        engine::contractViolation("contiPause: " + target + " has no operation " + sel);
        return;
    }
    // Queued with no delay instead of called on the spot, so the caller, such as an advert's
    // closing steps, finishes first.
    object->callLater(sel, 0);
}

// ---- Plug-in replies -------------------------------------------------------------------------

std::optional<std::int64_t> RootViewController::parseReply(std::string_view op,
                                                           std::string_view text) {
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // The whole text must be one number: "1" and "-3" pass, while "12abc" stops before the end, "
    // 5" is refused for its space and a value too large for 64 bits sets ec. The log quotes at
    // most 40 bytes of a refused text.
    if (text.empty() || ec != std::errc() || ptr != last) {
        engine::logWarning(std::string(op) + ": not a number: \"" +
                           std::string(text.substr(0, 40)) + "\"");
        return std::nullopt;
    }
    return value;
}

void RootViewController::getLocale(const std::string& locale) {
    note("get getLocale = " + locale);
    // The reply comes from outside the game, so no more than 64 bytes of it are kept.
    GameData::locale = locale.substr(0, 64);
}

void RootViewController::getNetworkTime(const std::string& timeStr) {
    note("get network time = " + timeStr);
    if (auto v = parseReply("getNetworkTime", timeStr)) networkTime = *v;
}

void RootViewController::IsMusicEnabled(const std::string& result) {
    const auto value = parseReply("IsMusicEnabled", result);
    // Without a readable number nothing below happens: neither the sound settings nor the first
    // screen change.
    if (!value) return;
    note("IsMusicEnabled =" + std::to_string(*value));
    // Only 1 means on; 0, 2 or -1 all switch the sound off.
    const bool on = *value == 1;
    BasicView::isSound = on;
    auto* stores = runtime().services().find<engine::Stores>();
    if (gamedata) gamedata->_isSound = on;
    if (stores != nullptr) stores->plain().setBool("isSound", on);
    if (on) {
        // Both volumes fall back to 0 when there is no store or no saved value.
        const float music = stores != nullptr ? stores->plain().getFloat("volMusic", 0) : 0.0f;
        const float sound = stores != nullptr ? stores->plain().getFloat("volSound", 0) : 0.0f;
        if (gamedata) {
            gamedata->volMusic = music;
            gamedata->volSound = sound;
        }
        // soundSetting() takes no arguments, so the shared volumes are filled in before it is
        // called.
        BasicView::musicVol = music;
        BasicView::soundVol = sound;
        BasicView::soundSetting();
    } else {
        mute();
    }
    // Packs are always in use in this edition: without the loading screen's word that they
    // are loaded, the loading screen opens (it moves on to the menu itself).
    engine::GameObject* play = BasicView::playObject();
    // With LoadingView registered and a play object to hold it, the loading screen opens.
    // Otherwise the menu opens directly, and the background music starts only if that change
    // succeeded.
    if (play != nullptr && runtime().classes().has("LoadingView")) {
        if (engine::Behaviour* loading = runtime().classes().findOrCreate("LoadingView", *play))
            loading->setEnabled(true);
    } else if (setState(MENU)) {
        playBgSound();
    }
}

// The number is not used; parsing serves only to log a reply that is not one.
void RootViewController::getExitGameResult(const std::string& resultCode) {
    (void)parseReply("getExitGameResult", resultCode);
}

void RootViewController::getSinaWeiboResult(const std::string& resultCode) {
    if (auto v = parseReply("getSinaWeiboResult", resultCode); v && *v == 1)
        note("Weibo sign-in: no WeiboView");
}

void RootViewController::getQQWeiboResult(const std::string& resultCode) {
    if (auto v = parseReply("getQQWeiboResult", resultCode); v && *v == 1)
        note("QQ sign-in: no WeiboView");
}

// ---- App pause and focus -----------------------------------------------------------------------

void RootViewController::onUpdate() {
    // The two orders mirror each other: losing focus pauses first, and regaining it restores focus
    // first. If both flags are set in one frame, the loss is handled before the gain, so the app
    // ends up active.
    const engine::Input& in = runtime().input();
    if (in.focusLost) {
        OnApplicationPause(true);
        OnApplicationFocus(false);
    }
    if (in.focusGained) {
        OnApplicationFocus(true);
        OnApplicationPause(false);
    }
}

void RootViewController::OnApplicationPause(bool paused) {
    // Only the return from a pause matters, and only with a login; the online component is then
    // told through its loginTimeout operation, if it has one.
    if (paused || !MySettings::IS_LOGIN()) return;
    if (engine::Behaviour* globals = live("Globals");
        globals != nullptr && globals->ops().find("loginTimeout"))
        globals->callNow("loginTimeout");
}

void RootViewController::OnApplicationFocus(bool) {
    if (_p_isGranted) return;
    auto* p = runtime().services().find<engine::Platform>();
    if (p == nullptr || p->bridge == nullptr) return;
    // Off Android there is no system level to settle it, so the question is asked on every
    // focus change until it is refused; the stand-in grants it.
    const std::string permission = "android.permission.WRITE_EXTERNAL_STORAGE";
    // The answer may come after this controller has gone, so the callback captures its own copy of
    // the text and not this object, and reaches the root through shareDelegate with a null check.
    p->bridge->requestPermission(permission, [permission](bool granted) {
        if (granted) {
            note("Permission Allowed");
            return;
        }
        note("Permission Denied");
        note(permission + " PermissionCallbacks_PermissionDenied");
        // Despite its name the flag is set on refusal: it ends the asking, while a grant leaves it
        // false.
        if (shareDelegate != nullptr) shareDelegate->_p_isGranted = true;
    });
}

}  // namespace game
