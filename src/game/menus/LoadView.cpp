/*
 * Draws the three visible save slots and carries out what the player picks on them: restoring a
 * game, writing the running one, or a cloud transfer. create() adds the component once and hands
 * over to expireView(), which reads each slot's summary into arrays that share the slot index;
 * drawView() then paints from those arrays and handles taps in the same pass. A tap stores its
 * slot in _select, and pressSave(), saveGame() and loadGame() do nothing until it holds a valid
 * one. Loading is a coroutine that outlives the screen's closing.
 */
#include "game/menus/LoadView.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/board/BackGroundView.h"
#include "game/data/Enums.h"
#include "game/data/MySettings.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/data/SaveSlot.h"
#include "game/menus/LoadingView.h"
#include "game/menus/PlayLaunch.h"
#include "game/online/GiftTime.h"
#include "game/online/LoginData.h"

namespace game {

LoadView* LoadView::_LoadView = nullptr;
LOADVIEW_MODE LoadView::nowMode = LOAD_MODE;
bool LoadView::shortCloudCoolDown = false;

namespace {
// The lambda runs during static initialisation and registers how to put the statics back to their
// first values, so a restarted runtime does not find a pointer to a view that is gone.
const bool kReset = [] {
    engine::Runtime::registerStaticReset("menus.LoadView", [] {
        LoadView::_LoadView = nullptr;
        LoadView::nowMode = LOAD_MODE;
        LoadView::shortCloudCoolDown = false;
    });
    return true;
}();

RootViewController* root() {
    return RootViewController::shareDelegate;
}

// Borrowed from the root, which keeps ownership. Null when there is no root or it holds no game
// data, so callers test it first.
GameData* record() {
    return root() != nullptr ? root()->gamedata.get() : nullptr;
}

// A whole number of a summary position: a number or decimal text; `fallback` otherwise.
int asInt(const engine::JsonValue& v, int fallback) {
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        int n = 0;
        bool any = false;
        for (char c : s) {
            // n is tested before it is multiplied: at most 100,000,000 goes on, giving
            // 1,000,000,009 at the largest, which fits a 32-bit int. A sign, a space or a letter
            // also ends in the fallback, so "12a" does not read as 12.
            if (c < '0' || c > '9' || n > 100'000'000) return fallback;
            n = n * 10 + (c - '0');
            any = true;
        }
        // Empty text has no digit and must not pass for map or seat 0.
        return any ? n : fallback;
    }
    return fallback;
}

// Characters of a UTF-8 text (its bytes that start one).
std::size_t characters(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // Continuation bytes have 10 as their top two bits. A two-byte letter such as C3 A9
        // therefore counts once, for C3.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

constexpr int kMapFrames = 28;
constexpr float kFaceWidth =
    88;  // a face at the slot's scale  // thumbnails used of the 6 x 5 sheet "load_3"
}  // namespace

// These names reach the methods by text. "saveGame" is the one pressSave() gives to the overwrite
// dialog, and "create" goes to reopen(), which supplies the mode that a call by name does not
// carry.
ENGINE_OPS(LoadView) {
    ops.add("create", &LoadView::reopen);
    ops.add("saveGame", &LoadView::saveGame);
    ops.add("loadGame", &LoadView::startLoadGame);
}

void LoadView::create(LOADVIEW_MODE mode) {
    (void)kReset;
    if (_LoadView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<LoadView>();
    }
    // onAwake() sets the pointer, not this function, so it is tested again after the component is
    // added.
    if (_LoadView != nullptr) _LoadView->expireView(mode);
}

void LoadView::onAwake() {
    _LoadView = this;
    image_folder = "menu";
    backgroundSrc = "menu_bg";
    defaultTransition = Transition::Zoom;
}

void LoadView::reopen() {
    create(nowMode);
}

void LoadView::expireView(LOADVIEW_MODE mode) {
    // A re-opening while shown (the cloud download refreshing the slots) keeps where the
    // screen was first opened from: the root's state is the screen's own by then.
    const bool shown = root() != nullptr && _LoadView == this && enabled() &&
                       (root()->nowState == LOADGAME || root()->nowState == SAVEGAME);
    nowMode = mode;
    Write_Enable = mode == SAVE_MODE;
    // The back key relies on lastState. If a refresh stored LOADGAME here, a screen opened from
    // PLAY would return to SELECTLOAD and not to the running game.
    if (!shown && root() != nullptr) lastState = root()->nowState;
    for (int i = 0; i < Data_Num; ++i) loadSavedDataImage(i);
    isLoading = false;
    // Without a selected slot, a saveGame() or loadGame() call that arrives before a tap does
    // nothing.
    _select = -1;
    _pageHintClicked = false;
    if (root() != nullptr) root()->adsHide();
    setEnabled(true);
}

// Every field of the slot is first set to its empty value, so the early return for a slot that is
// not ready leaves nothing of the previous summary behind. i counts from 0, while the game data
// counts save slots from 1.
void LoadView::loadSavedDataImage(int i) {
    if (i < 0 || i >= Data_Num) return;
    gamedate[i] = SYSTEM_MSG::msgType(_SYS_TEXT_SETTING_GAME_, MSG_GAME_TIME);
    // The outer vectors start empty and grow here. drawSlots() indexes them without a check, so
    // each slot must pass through this method before the first draw.
    if (playerId.size() <= static_cast<std::size_t>(i)) playerId.resize(i + 1);
    if (isAI.size() <= static_cast<std::size_t>(i)) isAI.resize(i + 1);
    playerId[i].clear();
    isAI[i].clear();
    existData[i] = false;
    damagedData[i] = false;
    mapId[i] = -1;
    dataRewardable[i] = true;
    const GameData* gd = record();
    const SlotSummary s = gd != nullptr ? gd->loadGameInfo(i + 1) : SlotSummary{};
    if (s.state != SlotSummary::State::Ready) {
        // A damaged slot reads as one that cannot be loaded: its date line says so.
        damagedData[i] = s.state == SlotSummary::State::Damaged;
        gamedate[i] += "\n----/--/--";
        return;
    }
    const engine::JsonValue& info = s.info;
    existData[i] = true;
    gamedate[i] +=
        "\n" + (info[LOADGAME_INFO::DATE].is_string() ? info[LOADGAME_INFO::DATE].get<std::string>()
                                                      : std::string("----/--/--"));
    // A map that cannot be read becomes -1, which drawSlots() skips; the slot itself still counts
    // as filled.
    mapId[i] = asInt(info[LOADGAME_INFO::MAPID], -1);
    std::vector<int> computers;
    if (info[LOADGAME_INFO::AI].is_array())
        for (const auto& c : info[LOADGAME_INFO::AI]) computers.push_back(asInt(c, -1));
    if (info[LOADGAME_INFO::PLAYER].is_array())
        for (const auto& p : info[LOADGAME_INFO::PLAYER]) {
            const int c = asInt(p, -1);
            // Unreadable seats are dropped from both lists together, so playerId[i][k] and
            // isAI[i][k] keep describing the same seat. Players 3 and 7 with computer 7 give {3,
            // 7} and {false, true}.
            if (c < 0) continue;
            playerId[i].push_back(c);
            isAI[i].push_back(std::find(computers.begin(), computers.end(), c) != computers.end());
        }
    dataRewardable[i] = gd->isRewardableGameID(asInt(info[LOADGAME_INFO::UID], -1));
}

// ---- Saving and loading ----------------------------------------------------------------------

void LoadView::pressSave() {
    if (_select < 0 || _select >= Data_Num) return;
    // A damaged slot has existData false but still asks first, since something is stored there.
    // Only a truly empty slot is written at once.
    if (!existData[_select] && !damagedData[_select]) {
        saveGame();
        return;
    }
    // "exit" only closes; "ok" writes over the slot.
    showDialog(SYSTEM_MSG::msgType(_SYS_TEXT_SETTING_GAME_, COVER_TITLE), {"", "saveGame"});
}

void LoadView::saveGame() {
    // The method can also be called by name, so it checks the mode itself and does not count on
    // pressSave().
    if (!Write_Enable) {
        NSLog("Connot write");
        return;
    }
    GameData* gd = record();
    if (gd == nullptr || _select < 0 || _select >= Data_Num) return;
    if (!gd->saveGame(_select + 1)) engine::logWarning("the game was not saved into its slot");
    // Read back even after a failed save, so the slot shows what is really stored.
    loadSavedDataImage(_select);
}

void LoadView::startLoadGame() {
    startSteps(loadGame());
}

// Restores the selected slot in two stages around a wait. All checks and the reading of the
// records come before the first change of state, so a failure leaves the player on this screen
// with nothing altered.
engine::Task<> LoadView::loadGame() {
    GameData* gd = record();
    if (isLoading || gd == nullptr || _select < 0 || _select >= Data_Num) co_return;
    // Used only to make sure that a controller exists before the screen is given up; the one that
    // does the work is looked up after the wait.
    auto* launch = dynamic_cast<PlayLaunch*>(runtime().scene().findLive("ViewPlay"));
    if (launch == nullptr) {
        engine::logWarning("no play controller: the saved game cannot be loaded");
        co_return;
    }
    const int slot = _select + 1;
    // The records live in the coroutine's own frame, so they last through the wait whatever
    // happens to the slot arrays.
    std::optional<engine::JsonValue> records = gd->loadGame(slot);
    if (!records) co_return;  // empty or damaged: nothing to restore
    // Blocks a second load from another tap. expireView() clears it at the next opening.
    isLoading = true;
    gd->contiGameId = slot;
    if (auto* board = dynamic_cast<BackGroundView*>(runtime().scene().findLive("BackGroundView")))
        board->initGameState();
    root()->setState(PLAY);  // closes this screen; its steps go on
    LoadingView::create();
    _select = -1;
    engine::WaitSeconds wait = engine::waitSeconds(0.75);
    co_await wait;
    // The scene may have changed during the 0.75 s, so the earlier pointer is not reused.
    if (auto* again = dynamic_cast<PlayLaunch*>(runtime().scene().findLive("ViewPlay")))
        again->initLoadGame(*records);
}

void LoadView::OnPressKeyBack() {
    if (root() == nullptr) return;
    root()->playSound("Effect 00002");
    root()->setState(lastState == PLAY ? PLAY : SELECTLOAD);
}

void LoadView::OnDestroy() {
    // Only the registered view clears the pointer; another instance going away leaves it alone.
    if (_LoadView == this) _LoadView = nullptr;
    BasicView::OnDestroy();
}

// ---- The cloud buttons' cool-down ------------------------------------------------------------

std::int64_t LoadView::cloudRemaining(std::int64_t nowMs, std::int64_t lastUploadMs,
                                      std::int64_t coolDownSeconds) {
    // Whole seconds only: with a cool-down of 60, 59,999 ms after the upload leaves 60 - 59 = 1,
    // and 60,000 ms leaves 0.
    const std::int64_t elapsed = nowMs - lastUploadMs;
    return coolDownSeconds - elapsed / 1000;
}

bool LoadView::cloudEnabled(std::int64_t nowMs, std::int64_t lastUploadMs,
                            std::int64_t coolDownSeconds) {
    const std::int64_t elapsed = nowMs - lastUploadMs;
    // Without the first test, an upload time two minutes ahead would give 60 + 120 = 180 seconds
    // to wait. From 1 to 999 ms ahead, the division yields 0 and the full cool-down applies.
    return elapsed < -999 || cloudRemaining(nowMs, lastUploadMs, coolDownSeconds) < 1;
}

std::string LoadView::coolDownLabel(std::int64_t remaining) {
    // Times below zero show as "0:0"; 65 shows as "1:5".
    if (remaining < 0) remaining = 0;
    return std::to_string(remaining / 60) + ":" + std::to_string(remaining % 60);
}

std::int64_t LoadView::coolDownSeconds() const {
    return shortCloudCoolDown ? kDeveloperCoolDownSeconds : kCloudCoolDownSeconds;
}

// The line number does double duty: it picks the question's text here and the transfer in
// uploadConfirmed(), so the two cannot disagree.
void LoadView::openHintBoard(int line) {
    _pageHintLine = line;
    _pageHintMsg = SYSTEM_MSG::msgType(_SYS_TEXT_IAP_HINT_, line);
    _pageHintClicked = true;
}

void LoadView::uploadConfirmed() {
    // Closed before the lookup, so the board goes away even when there is no online component.
    _pageHintClicked = false;
    engine::Behaviour* online = runtime().scene().findLive("Globals");
    if (online == nullptr) {
        engine::logWarning("no online component: the slots stay on this device");
        return;
    }
    // Both show the sign-in prompt themselves when the player is not signed in.
    online->callNow(_pageHintLine == 10 ? "uploadGameData" : "downloadGameData");
}

// ---- Drawing ---------------------------------------------------------------------------------

void LoadView::drawView() {
    // The slots and the other buttons are still drawn under the board. Locking them first keeps a
    // tap on the board from also reaching them; drawHintBoard() lifts the lock for its own two
    // buttons and must therefore come last.
    setLockButton(_pageHintClicked);
    const float cx = static_cast<float>(screenWidth) / 2;
    _tmp_bg3_Rect =
        drawImage(cx, 30, Write_Enable ? "load_w2" : "load_w1", TextAnchor::UpperCenter);
    drawSlots();
    if (Button(0, 0, "menu_back")) OnPressKeyBack();
    if (MySettings::IS_LOGIN()) {
        Rect row = getRect(cx, loadgame_board_pos.y, loadImage("load_1"), TextAnchor::UpperCenter);
        // The row sits where a fourth slot would be: 142 * 3 = 426 below the first one.
        row.y += static_cast<float>(loadgame_board_yspc * Data_Num);
        row.height = 90;
        drawCloudButtons(row);
    }
    if (_pageHintClicked) drawHintBoard();
}

void LoadView::drawSlots() {
    const Texture2D slotTex = loadImage("load_1");
    const Rect first = getRect(static_cast<float>(screenWidth) / 2, loadgame_board_pos.y, slotTex,
                               TextAnchor::UpperCenter);
    for (int i = 0; i < Data_Num; ++i) {
        Rect r = first;
        r.y += static_cast<float>(loadgame_board_yspc * i);
        if (Button(r.x, r.y, "load_1", "load_2")) {
            playSound("Effect 00002");
            _select = i;
            if (Write_Enable)
                pressSave();
            else if (existData[i])
                startLoadGame();
        }
        // The sheet has 30 cells but only the first 28 are maps, so ids 28 and 29 draw no
        // thumbnail, like -1.
        if (existData[i] && mapId[i] >= 0 && mapId[i] < kMapFrames) {
            drawFrameImage(r.x, r.y, "load_3", mapId[i], 6, 5);
            // The mode chooser's no-reward mark, fitted to the thumbnail's window.
            if (!dataRewardable[i])
                drawImage(Rect{r.x + 11, r.y + 11, 140, 110}, loadImage("load_btn1"));
        }
        const Rect date{r.x + loadgame_date_rect.x, r.y + loadgame_date_rect.y,
                        loadgame_date_rect.width, loadgame_date_rect.height};
        Label(date, gamedate[i], Color::black(), 30, TextAnchor::UpperLeft);
        const std::vector<int>& ids = playerId[static_cast<std::size_t>(i)];
        // Five faces fit at the usual distance; six close up to stay on the slot.
        float xspc = static_cast<float>(loadgame_char_xspc);
        // n faces have n - 1 gaps, so a single face is left out to avoid dividing by zero. In a
        // slot 900 wide the room is 900 - 316 - 88 - 8 = 488: five faces could take 122 each and
        // keep 114, six close up to 97.6.
        if (ids.size() > 1) {
            const float room = r.width - loadgame_char_pos.x - kFaceWidth - 8;
            xspc = std::min(xspc, room / static_cast<float>(ids.size() - 1));
        }
        for (std::size_t k = 0; k < ids.size(); ++k) {
            const float x = r.x + loadgame_char_pos.x + xspc * static_cast<float>(k);
            const float y = r.y + loadgame_char_pos.y;
            // Character ids count from 0 and the pictures from 1, so id 0 uses "player1_1".
            const Texture2D face =
                loadImage("player" + std::to_string(ids[k] + 1) + "_1", "charface");
            if (face != nullptr)
                drawImage(Rect{x, y, static_cast<float>(face->width()) * loadgame_char_scale,
                               static_cast<float>(face->height()) * loadgame_char_scale},
                          face);
            // Marks the seats played by people, even when the face picture is absent.
            if (!isAI[static_cast<std::size_t>(i)][k]) drawImage(x, y, "menu_player_icon");
        }
    }
}

void LoadView::drawCloudButtons(const Rect& row) {
    std::int64_t last = GiftTime::getTime(LoginData::lastUploadDateTime);
    // One reading of the clock serves both the buttons and the label, so they cannot differ within
    // a frame.
    const std::int64_t now = GiftTime::now();
    const std::int64_t cool = coolDownSeconds();
    const bool on = cloudEnabled(now, last, cool);
    if (!on) {
        const Rect label{row.x + uploadRect.x, row.y + 60 + uploadRect.y, uploadRect.width,
                         uploadRect.height};
        Label(label, coolDownLabel(cloudRemaining(now, last, cool)), Color::white(), 26,
              TextAnchor::UpperCenter);
    }
    if (Button(row.x, row.y, "load_btn_1", TextAnchor::UpperLeft, on)) {
        playSound("Effect 00002");
        openHintBoard(10);
    }
    if (Button(row.xMax(), row.y, "load_btn_2", TextAnchor::UpperRight, on)) {
        playSound("Effect 00002");
        openHintBoard(11);
    }
}

void LoadView::drawHintBoard() {
    fillRect(Rect{0, 0, static_cast<float>(fullscreenWidth), 640}, Color{0, 0, 0, 0.7f});
    const Texture2D board = loadImage("board_c1", "");
    const Rect b = drawImage(480, 320, board, TextAnchor::MiddleCenter);
    const Rect text{b.x + 10, b.y + 10, b.width - 20, b.height - 110};
    // Counted in characters, not bytes, so text in a multi-byte script is not shrunk too early: 50
    // characters still use size 30, 51 use 25.
    Label(text, _pageHintMsg, Color::black(), characters(_pageHintMsg) > 50 ? 25.0f : 30.0f,
          TextAnchor::MiddleCenter);
    setLockButton(false);
    if (Button(b.x + 40, b.yMax() - 24, loadImage("exit", ""), TextAnchor::LowerLeft)) {
        playSound("Effect 00002");
        closeHintBoard();
    }
    if (Button(b.xMax() - 40, b.yMax() - 24, loadImage("btn_ok_s", "playmain"),
               TextAnchor::LowerRight)) {
        playSound("Effect 00002");
        uploadConfirmed();
    }
}

}  // namespace game
