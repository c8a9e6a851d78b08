/*
 * Runs the options screen: music and sound volume, walk speed, background track, language and the
 * account buttons. GameData holds the settings, while the view edits three slider copies that
 * expireView() loads on opening. Volumes go back to GameData on each change, but walk speed waits
 * for leave(), which also saves. Input arrives two ways: OnPress() and OnRelease() test the step
 * areas, and drawView() picks up slider drags and its own buttons. expireView() has to run before
 * leave(), because leave() compares the language with the one noted on opening.
 */
#include "game/menus/SettingView.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Platform.h"
#include "game/data/CHARS_MSG.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/data/MAPS_INFO.h"
#include "game/data/MySettings.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/data/StockSystem.h"
#include "game/online/GiftTime.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"
#include "game/shell/RootViewController.h"

namespace game {

// Set in onAwake() and cleared in OnDestroy(); create() reads it to tell whether the component
// already exists.
SettingView* SettingView::_SettingView = nullptr;

namespace {
// The value itself carries nothing: its initialiser hands the runtime a reset that nulls the view
// pointer. create() mentions the constant so that it counts as used.
const bool kReset = [] {
    engine::Runtime::registerStaticReset("menus.SettingView",
                                         [] { SettingView::_SettingView = nullptr; });
    return true;
}();

constexpr const char* kClick = "Effect 00002";
constexpr int kCoolDown = 30;        // seconds the account buttons rest after a sign-in
constexpr int kEditorCoolDown = 5;   // the same in a development run
constexpr std::int64_t kSkew = 999;  // a clock this far behind the sign-in still counts

RootViewController* root() {
    return RootViewController::shareDelegate;
}
// Borrowed pointer, null without a root controller or without its data, so callers test it before
// use.
GameData* gamedata() {
    return root() != nullptr ? root()->gamedata.get() : nullptr;
}
// Languages become plain ints so that stepInList() can serve both them and the track ids.
std::vector<int> languageList() {
    std::vector<int> out;
    for (const LANGUAGE l : MySettings::languages()) out.push_back(static_cast<int>(l));
    return out;
}
bool inRect(const Rect& r, Vector2 p) {
    return r.contains(p);
}
}  // namespace

// These strings are how the methods are called by name. The guest dialog passes "switchToGuest",
// so renaming a method must leave its string matched with the users of it.
ENGINE_OPS(SettingView) {
    ops.add("switchToGuest", &SettingView::switchToGuest);
    ops.add("changeVolMusic", &SettingView::changeVolMusic);
    ops.add("changeVolSound", &SettingView::changeVolSound);
}

// ---- The rules ---------------------------------------------------------------------------

int SettingView::stepInList(std::span<const int> list, int current, int dir) {
    // An empty list keeps the current value and also keeps the modulo below from dividing by zero.
    if (list.empty()) return current;
    const int n = static_cast<int>(list.size());
    const auto it = std::find(list.begin(), list.end(), current);
    const int pos = it == list.end() ? -1 : static_cast<int>(it - list.begin());
    // Wraps at both ends. Going back adds n - 1 instead of subtracting 1: from position 0 of 3, (0
    // + 3 - 1) % 3 = 2, the last entry. Going forward, a value not in the list has pos -1 and so
    // lands on entry 0.
    const int next = dir < 0 ? (pos + n - 1) % n : (pos + 1) % n;
    return list[static_cast<std::size_t>(next)];
}

// Any dir that is not negative steps up. The clamp holds the ends: 0.95 with a step of 0.1 gives
// 1.0.
float SettingView::stepValue(float value, int dir, float step) {
    return std::clamp(value + (dir < 0 ? -step : step), 0.0f, 1.0f);
}

// Near-silent values become exactly zero, which is what the change handlers test for: 0.04 turns
// into 0, while 0.05 stays.
float SettingView::snapVolume(float value) {
    return value < 0.05f ? 0.0f : value;
}

int SettingView::coolDownSeconds(std::int64_t nowMs, std::int64_t lastLoginMs, bool editor) {
    // A clock further behind the sign-in than the allowance ends the wait at once, so a wrong
    // clock cannot lock the buttons for long.
    if (nowMs < lastLoginMs - kSkew) return 0;
    // Integer division drops the fraction: 12,500 ms after the sign-in counts as 12 seconds and
    // leaves 30 - 12 = 18. Within the allowance, -999 / 1000 is 0, so the wait never exceeds its
    // full length.
    const std::int64_t elapsed = (nowMs - lastLoginMs) / 1000;
    const std::int64_t s = (editor ? kEditorCoolDown : kCoolDown) - elapsed;
    return s < 0 ? 0 : static_cast<int>(s);
}

std::string SettingView::coolDownText(int seconds) {
    return std::to_string(seconds / 60) + ":" + std::to_string(seconds % 60);
}

std::string SettingView::accountLabel(const std::string& sid, int versionCode) {
    return "ID:" + sid + "\nv" + GameData::versionName() + " (" + std::to_string(versionCode) + ")";
}

// ---- Opening and leaving -------------------------------------------------------------------

void SettingView::create() {
    (void)kReset;
    // The component is added once and reused on later openings. The result of addComponent() is
    // not kept, since onAwake() is what sets the pointer tested below.
    if (_SettingView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<SettingView>();
    }
    if (_SettingView != nullptr) _SettingView->expireView();
}

void SettingView::onAwake() {
    _SettingView = this;
    image_folder = "menu";
    backgroundSrc = "menu_bg";
    defaultTransition = Transition::Zoom;
}

void SettingView::expireView() {
    if (GameData* gd = gamedata()) {
        option_vol0 = gd->volMusic;
        option_vol1 = gd->volSound;
        // Clamped because the slider copies run from 0 to 1; leave() converts the value back with
        // walkSpeedOf().
        option_vol2 = std::clamp(sliderOfWalkSpeed(gd->walkSpeed), 0.0f, 1.0f);
        originlanguage = static_cast<int>(gd->language);
    }
    refreshNames();
    // A press left over from the last visit would make OnPress() ignore the first touch.
    isPressed = false;
    const auto* platform = runtime().services().find<engine::Platform>();
    VersionCode = platform != nullptr ? platform->facts.versionCode : 0;
    setEnabled(true);
    if (root() != nullptr) root()->adsHide();
}

void SettingView::refreshNames() {
    const GameData* gd = gamedata();
    // The names come from the loaded system texts, so this must run again after a track change or
    // a language reload.
    songname = SYSTEM_MSG::msgType(_SYS_TEXT_SETTING_MUSIC_NAME_, gd != nullptr ? gd->musicId : 0);
    languagename = SYSTEM_MSG::msgType(_SYS_TEXT_LANGUAGE_, 0);
}

void SettingView::OnPressKeyBack() {
    leave();
}

void SettingView::leave() {
    playSound(kClick);
    // The state changes before the data check, so the screen can be left even without GameData.
    if (root() != nullptr) root()->setState(MENU);
    GameData* gd = gamedata();
    if (gd == nullptr) return;
    gd->walkSpeed = walkSpeedOf(option_vol2);
    gd->saveGameSysSettings();
    // The rest is needed only when the language differs from the one on opening; stepping through
    // the list and back to the start counts as no change.
    if (static_cast<int>(gd->language) == originlanguage) return;
    REQUEST_API::deleteSelf();
    if (!gd->playTurnIds.empty()) refreshGameTexts();
    // Noted again so that a second call to leave() does not repeat the language work.
    originlanguage = static_cast<int>(gd->language);
}

// Relies on leave() having ruled out a null GameData, and runs only when the turn list has
// players. It renews texts that were loaded in the previous language.
void SettingView::refreshGameTexts() {
    GameData* gd = gamedata();
    // The information board lives with the play controller, out of this folder's reach:
    // its date line (with the weekday name) is refreshed by name on the live board.
    if (engine::Behaviour* board = runtime().scene().findLive("MainInfoView")) {
        if (!board->callNow("updateRound"))
            engine::logWarning("the information board's date was not refreshed");
    }
    CHARS_MSG::loadFromIDs(gd->playTurnIds);
    MAPS_INFO::loadFromMapID(MAPS_INFO::mapWord(static_cast<int>(gd->level)));
    for (StockData& stock : StockSystem::sharedSystem().stocks) stock.updateStockName();
}

// ---- Volumes -------------------------------------------------------------------------------

void SettingView::applyVolumes() {
    // Snapping comes first so that GameData, the view's copies and the playing volumes all get the
    // same numbers.
    option_vol0 = snapVolume(option_vol0);
    option_vol1 = snapVolume(option_vol1);
    if (GameData* gd = gamedata()) {
        gd->volMusic = option_vol0;
        gd->volSound = option_vol1;
    }
    musicVol = option_vol0;
    soundVol = option_vol1;
    soundSetting();
}

void SettingView::changeVolMusic() {
    applyVolumes();
    // At zero the sound flags stay as they were; a volume above zero switches sound on in both
    // GameData and the view.
    if (option_vol0 <= 0) return;
    if (GameData* gd = gamedata()) gd->_isSound = true;
    isSound = true;
    if (root() != nullptr) root()->checkBgSound();
}

void SettingView::changeVolSound() {
    applyVolumes();
    if (option_vol1 <= 0) return;
    if (GameData* gd = gamedata()) gd->_isSound = true;
    isSound = true;
}

// ---- Track and language --------------------------------------------------------------------

void SettingView::stepMusic(int dir) {
    GameData* gd = gamedata();
    if (gd == nullptr) return;
    const std::span<const std::int32_t> list = MySettings::getBgMusicList();
    gd->musicId = stepInList(list, gd->musicId, dir);
    // Id 0 stands for a random track: GameData keeps the 0 as the choice, while the view's musicId
    // takes the track drawn for now.
    musicId = gd->musicId == 0 ? MySettings::randBgMusicId() : gd->musicId;
    if (root() != nullptr) root()->playBgSound();
    refreshNames();
}

void SettingView::stepLanguage(int dir) {
    GameData* gd = gamedata();
    if (gd == nullptr) return;
    const std::vector<int> list = languageList();
    const int next = stepInList(list, static_cast<int>(gd->language), dir);
    // With a single language the step returns the same one, and the texts need no reload.
    if (next == static_cast<int>(gd->language)) return;
    gd->language = static_cast<LANGUAGE>(next);
    language = next;
    if (root() != nullptr)
        root()->loadSysString();
    else
        SYSTEM_MSG::loadFromFile();
    // Must follow the text reload above, or the labels would still show the old language.
    refreshNames();
    gc();  // the pictures of the new language's folder load from now on
}

// ---- Touches -------------------------------------------------------------------------------

void SettingView::OnPress(Vector2 pos) {
    if (isPressed) return;
    // Set even under a dialog, so that the matching release is paired and clears it.
    isPressed = true;
    if (isShowDialog) return;  // the shared dialog covers the screen: its buttons only
    const float bw = static_cast<float>(Btn_w);
    const float bh = static_cast<float>(Btn_h);
    float* values[3] = {&option_vol0, &option_vol1, &option_vol2};
    const Rect* rects[3] = {&rect0, &rect1, &rect2};
    for (int i = 0; i < 3; ++i) {
        const Rect& r = *rects[i];
        // The step boxes sit just outside the track. With x 200, width 300 and a button width of
        // 40, minus spans 160 to 200 and plus 500 to 540.
        const Rect minus{r.x - bw, r.y, bw, bh};
        const Rect plus{r.x + r.width, r.y, bw, bh};
        const int dir = inRect(minus, pos) ? -1 : inRect(plus, pos) ? 1 : 0;
        if (dir == 0) continue;
        *values[i] = stepValue(*values[i], dir, sep);
        playSound(kClick);
        // Walk speed, index 2, has no handler: its value stays in option_vol2 until leave().
        if (i == 0) changeVolMusic();
        if (i == 1) changeVolSound();
        return;
    }
}

void SettingView::OnRelease(Vector2 pos) {
    if (!isPressed) return;
    isPressed = false;
    if (isShowDialog) return;
    const float bw = static_cast<float>(Btn_w);
    const float bh = static_cast<float>(Btn_h);
    // Unlike the sliders, the label itself counts as forward: with the same numbers, 160 to 200
    // steps back and 200 to 540 steps on.
    const auto dirOf = [&](const Rect& r) {
        if (inRect(Rect{r.x - bw, r.y, bw, bh}, pos)) return -1;
        if (inRect(Rect{r.x, r.y, r.width + bw, bh}, pos)) return 1;
        return 0;
    };
    if (const int dir = dirOf(rect3); dir != 0) {
        playSound(kClick);
        stepMusic(dir);
        return;
    }
    // Same condition as the label in drawView(), so a language row that is not drawn does not
    // react.
    if (MySettings::languages().size() > 1) {
        if (const int dir = dirOf(rect4); dir != 0) {
            playSound(kClick);
            stepLanguage(dir);
        }
    }
}

// ---- Drawing -------------------------------------------------------------------------------

void SettingView::drawView() {
    drawImage(0, 0, "options_w1_1");
    const Texture2D bar = loadImage("options_w1_bar1");
    const Texture2D thumb = loadImage("options_w1_bar2");
    const float music = Slider(rect0, option_vol0, bar, bar, thumb);
    const float sound = Slider(rect1, option_vol1, bar, bar, thumb);
    option_vol2 = Slider(rect2, option_vol2, bar, bar, thumb);
    // Compared before the copies are overwritten, and the copies are stored before the handlers
    // run, because applyVolumes() reads them.
    const bool musicMoved = music != option_vol0;
    const bool soundMoved = sound != option_vol1;
    option_vol0 = music;
    option_vol1 = sound;
    if (musicMoved) changeVolMusic();
    if (soundMoved) changeVolSound();

    Label(rect3, songname, Color::black(), 30, TextAnchor::MiddleCenter);
    if (MySettings::languages().size() > 1)
        Label(rect4, languagename, Color::black(), 30, TextAnchor::MiddleCenter);

    if (Button(static_cast<float>(screenWidth), 0, "exit", TextAnchor::UpperRight)) leave();
    if (MySettings::IS_LOGIN()) drawAccountCorner();
}

bool SettingView::online() const {
    auto* reach = runtime().services().find<engine::Reachability>();
    // A missing reachability service counts as offline.
    return reach != nullptr && reach->isNetworkReachable();
}

bool SettingView::developerRun() const {
    const auto* platform = runtime().services().find<engine::Platform>();
    return platform != nullptr && platform->facts.isEditor;
}

void SettingView::drawAccountCorner() {
    // Worked out anew on each draw, so the countdown moves and the buttons become ready without a
    // timer.
    const int s = coolDownSeconds(GiftTime::now(), GiftTime::getTime(LoginData::lastLoginDateTime),
                                  developerRun());
    const bool ready = s == 0;
    if (LoginData::SIDUpDownloadable) {
        const Rect label{uploadRect.x + uploadRect.width + 40, uploadRect.y, uploadRect.width,
                         uploadRect.height};
        Label(label, accountLabel(LoginData::mysid, VersionCode), Color::white(), 26,
              TextAnchor::UpperLeft);
        if (Button(78, 500, "options_btn_google2", ready)) {
            if (LoginData::getUsingTool() != "DD") {
                // Dropping to a guest account resets the local one: ask first.
                showDialog(REQUEST_API::getString("guest_reset_ask"), {"", "switchToGuest"});
            } else {
                playSound(kClick);
                if (Globals* g = Globals::delegates()) g->socialType("DD");
            }
        }
    } else if (Button(78, 500, "options_btn_google", ready)) {
        playSound(kClick);
        if (!online())
            showDialog(SYSTEM_MSG::msgType(_SYS_TEXT_INAPP_FEEDBACK_MASSAGE_, 1));
        else if (Globals* g = Globals::delegates())
            g->socialType("Google");
        else
            engine::logWarning("no online component to sign in with");
    }
    if (s > 0)
        Label(Rect{uploadRect.x, uploadRect.y + 70, uploadRect.width, uploadRect.height},
              coolDownText(s), Color::white(), 26, TextAnchor::UpperCenter);
}

void SettingView::switchToGuest() {
    // The tool is checked again here because this method can be called by name, not just from the
    // dialog. The new record comes before the switch.
    if (LoginData::getUsingTool() != "DD") Globals::newGameRecord();
    playSound(kClick);
    if (Globals* g = Globals::delegates()) g->socialType("DD");
}

void SettingView::OnDestroy() {
    // Clears the pointer only if it is this view's, so destroying another instance leaves the
    // current one registered.
    if (_SettingView == this) _SettingView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
