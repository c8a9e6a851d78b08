// SelectView: the record, the opening, the frame timer, the drawing frame with its hint
// boards, the rules page with the map carousel, and the screen's own full-screen advert.

#include "game/menus/SelectView.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/net/Reachability.h"
#include "engine/platform/AdService.h"
#include "engine/platform/Platform.h"
#include "engine/store/SealedStore.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/MyAppStore.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/online/GiftTime.h"
#include "game/online/Globals.h"
#include "game/shell/RootViewController.h"
#include "game/shell/ViewBase.h"
#include "game/shop/StoreView.h"

namespace game {

// Keeps most rules as indexes into the tables of Constants and turns them into row texts, so a tap
// on a row goes through stepRule and then refreshRuleTexts. expireView has to run before the
// screen is used, because it fills the character, lock and map lists that later steps search.
// pressNext and pressBack move state from page to page; the rules page and the seats page share
// one scrollPosition, so moving between them sets it anew. A hint board raised by a rule ends in
// closeHint, which may change the rules again, store the unlock or show the advert.
SelectView* SelectView::_SelectView = nullptr;
int SelectView::appVersionCode = 70;
std::string SelectView::adUnit = "setup-interstitial";

namespace {
// The initialiser registers the reset as a side effect, and the bool exists to give it somewhere
// to run. The three values repeat the definitions above, so a changed default has to be changed in
// both places.
const bool kReset = [] {
    engine::Runtime::registerStaticReset("menus.SelectView", [] {
        SelectView::_SelectView = nullptr;
        SelectView::appVersionCode = 70;
        SelectView::adUnit = "setup-interstitial";
    });
    return true;
}();

RootViewController* root() {
    return RootViewController::shareDelegate;
}

// Null when there is no root controller or it holds no game data yet. Callers test the result and
// fall back to an empty list or a default.
GameData* gameData() {
    return root() != nullptr && root()->gamedata ? root()->gamedata.get() : nullptr;
}

// The text of a whole number, or none.
std::optional<long long> wholeNumber(const std::string& text) {
    long long v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text has to be used up: "70" gives 70, while "70a" stops early and gives none.
    // Empty text and a number too large for long long give none as well.
    if (ec != std::errc{} || p != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

constexpr int kHintFamily = _SYS_TEXT_IAP_HINT_;
}  // namespace

ENGINE_OPS(SelectView) {
    ops.add("animation_showing_up_new_char", &SelectView::animation_showing_up_new_char);
    ops.add("animation_showing_up_new_char_1_mask_fadein",
            &SelectView::animation_showing_up_new_char_1_mask_fadein);
    ops.add("animation_showing_up_new_char_2_find_char",
            &SelectView::animation_showing_up_new_char_2_find_char);
    ops.add("animation_showing_up_new_char_3_char_fadein",
            &SelectView::animation_showing_up_new_char_3_char_fadein);
    ops.add("animation_showing_up_new_char_4_mask_fadeout",
            &SelectView::animation_showing_up_new_char_4_mask_fadeout);
    ops.add("animation_showing_up_new_char_5_finish",
            &SelectView::animation_showing_up_new_char_5_finish);
    ops.add("choseAI", &SelectView::choseAI);
    ops.add("goPlay", &SelectView::goPlay);
    ops.add("gotoinapp", &SelectView::gotoinapp);
    // The three server checks are static, so they are wrapped in functions that ignore the
    // instance and the text argument.
    ops.addFn("checkServerRecordIsNewest",
              [](SelectView&, const std::string&) { SelectView::checkServerRecordIsNewest(); });
    ops.addFn("checkServerRecordIsPass",
              [](SelectView&, const std::string&) { SelectView::checkServerRecordIsPass(); });
    ops.addFn("checkServerRecordIsModify",
              [](SelectView&, const std::string&) { SelectView::checkServerRecordIsModify(); });
}

// Reuses the live screen when there is one. Otherwise it adds the component and reads _SelectView
// again, since onAwake is what sets it. Without a play object nothing is opened.
void SelectView::create() {
    (void)kReset;
    if (_SelectView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<SelectView>();
    }
    if (_SelectView != nullptr) _SelectView->expireView();
}

void SelectView::onAwake() {
    _SelectView = this;
    image_folder = "menu";
    backgroundSrc = "menu_bg";
    defaultTransition = Transition::None;
}

// The pointer is cleared only while it still names this object, so the end of an older screen does
// not wipe out a newer one.
void SelectView::OnDestroy() {
    if (_SelectView == this) _SelectView = nullptr;
    BasicView::OnDestroy();
}

// Without a store the answer is 0, which stepRule reads as not unlocked.
int SelectView::unlockKey() const {
    engine::SealedStore* s = GameStores::sealed();
    return s != nullptr ? s->getInt(kUnlockKey, 0) : 0;
}

// The unlock lasts for one calendar day. The stored stamp is the midnight of the day of the last
// opening: a stamp from yesterday is below today's midnight and clears the unlock, while a stamp
// from this morning equals it and leaves the unlock alone. On the first run the stored text is
// "0", so just the stamp is written.
void SelectView::resetUnlockDaily() {
    engine::SealedStore* s = GameStores::sealed();
    if (s == nullptr) return;
    const std::int64_t nowMs = GiftTime::now();
    engine::LocalDateTime today = GiftTime::getDateTime(nowMs);
    // Cutting the time of day to zero gives two openings on one day the same stamp, so a plain
    // comparison tells the days apart.
    today.hour = today.minute = today.second = today.millisecond = 0;
    const std::int64_t midnight = GiftTime::getTime(today);
    // A stored day that does not read as a stamp counts as missing.
    const std::string stored = s->getString(kUnlockDayKey, "0");
    if (stored != "0") {
        if (const auto ms = wholeNumber(stored); ms && *ms >= 0 && *ms < midnight) {
            s->setInt(kUnlockKey, 0);
            NSLog("SelectView: the more-players unlock ends with the day");
        }
    }
    s->setString(kUnlockDayKey, std::to_string(midnight));
}

// Asking also records the answer, so a second call returns false. With 69 stored and 70 installed
// it writes 70 and returns true; next time 70 >= 70 returns false. A missing or unreadable entry
// counts as an update, and a higher stored number is not lowered. Without a store nothing can be
// recorded, so it returns true on each call.
bool SelectView::CheckPageHint() {
    engine::SealedStore* s = GameStores::sealed();
    const int installed = appVersionCode;
    const std::string stored = s != nullptr ? s->getString(kVersionCodeKey, "0") : "0";
    if (stored != "0") {
        if (const auto v = wholeNumber(stored); v && *v >= installed) return false;
    }
    if (s != nullptr) s->setString(kVersionCodeKey, std::to_string(installed));
    return true;
}

void SelectView::expireView() {
    resetUnlockDaily();
    GameData* gd = gameData();
    // The two lists come first because the reveal check below and firstInitData search them.
    // Filled later, they would be searched with the contents of the previous opening.
    validchars = MyAppStore::getCharsForShowPlay();
    disableCharsArr = gd != nullptr ? gd->getDisableChars() : std::vector<int>{};
    // Kept for pressBack, because going on to the seats page overwrites the level in the game data
    // with the chosen map.
    origin_level = gd != nullptr ? gd->level : _LEVEL_MINI_;
    state = 0;
    sel = 0;
    SetMap_ID = _LEVEL_MINI_;
    _pageHintClicked = false;
    _pageHintClicked_2 = false;
    // The hint also moves the carousel's starting map, so it has to be settled before
    // updateValidMaps scrolls to SetMap_ID.
    if (CheckPageHint()) {
        _pageHintClicked_2 = true;
        _pageHintMsg_2 = SYSTEM_MSG::msgType(_SYS_TEXT_INAPP_MASSAGE_, 1);
        SetMap_ID = _LEVEL_FAIRYISLAND;
    }
    atlas = ViewBase::findAtlas(runtime(), "ui_menu_Atlas", std::nullopt, std::nullopt);
    // The costume atlases are dropped and just costume 0 is fetched now. charAtlas fetches the
    // others when a seat first needs them.
    atlas_char = {};
    atlas_char[0] = charAtlas(0);
    if (gd != nullptr) {
        engine::SealedStore* s = GameStores::sealed();
        // The stored character survives only if the strip offers it. Otherwise it becomes -1, the
        // value that means no reveal and lets pressNext go straight to the seats page.
        gd->showNewChar = s != nullptr ? s->getInt("showNewChar", -1) : -1;
        if (std::find(validchars.begin(), validchars.end(), gd->showNewChar) == validchars.end())
            gd->showNewChar = -1;
    }
    maps.clear();
    updateValidMaps();
    SetCondition = 0;
    // This is an index, not an amount: half the table's size picks the middle entry, so five
    // amounts would give index 2 and six would give 3.
    SetInitCash = static_cast<int>(Constants::_INIT_MONEY_.size()) / 2;
    SetGameTime = 1;
    SetPlayNum_Total = 1;
    SetPlayNum = 0;
    // The texts are made from the indexes set just above, so this has to follow them.
    refreshRuleTexts();
    const std::vector<int> sale = MyAppStore::hasSaleSuit();
    sale_suit_type = sale.empty() ? _SUIT_NONFOUND_ : sale.front();
    animate_mask_color = {0, 0, 0, 0};
    animate_color = Color::white();
    showing_sp = -1;
    firstInitData();
    lockButton = false;
    setEnabled(true);
    if (root() != nullptr) root()->adsHide();
    // After the root's adverts are gone: they share the full-screen format with this one.
    initAds();
    NSLog("SelectView: screen " + std::to_string(screenWidth) + " x " +
          std::to_string(screenHeight));
}

void SelectView::updateValidMaps() {
    SelectView* v = _SelectView;
    if (v == nullptr) return;
    v->maps = GameData::getValidMaps();
    // On the later pages scrollPosition belongs to the character strip, so the maps may change
    // there without moving it.
    if (v->state == 0) v->scrollToChosenMap();
    // One map takes 420 units, the width of the scroll frame, so three maps make a content 1260
    // wide and one map fills the view.
    v->contentSize = {static_cast<float>(v->maps.size()) * 420.0f, 302};
}

void SelectView::updateDisableChars() {
    SelectView* v = _SelectView;
    if (v == nullptr) return;
    if (const GameData* gd = gameData()) v->disableCharsArr = gd->getDisableChars();
}

int SelectView::mapIndex() const {
    const auto it = std::find(maps.begin(), maps.end(), SetMap_ID);
    return it == maps.end() ? 0 : static_cast<int>(it - maps.begin());
}

void SelectView::scrollToChosenMap() {
    // Offsets run negative to the right: the map at index 2 gives x = -840, which
    // drawSelectSetting turns back into index 2. A map that is not in the list scrolls to the
    // first one.
    const float x = -static_cast<float>(mapIndex()) * 420.0f;
    scrollPosition = {x, 0};
    _scrollSmooth = {x, 0};
}

int SelectView::totalSeats() const {
    return Constants::_TOTALPLAYER_NUM_[static_cast<std::size_t>(SetPlayNum_Total)];
}

int SelectView::humanSeats() const {
    return Constants::_PLAYER_NUM_[static_cast<std::size_t>(SetPlayNum)];
}

// ---- Adverts ------------------------------------------------------------------------------------

void SelectView::initAds() {
    if (_SelectView != nullptr) _SelectView->RequestInterstitial();
}

engine::AdService* SelectView::adverts() const {
    auto* p = runtime().services().find<engine::Platform>();
    return p != nullptr ? p->adverts.get() : nullptr;
}

// The loaded flag is cleared before the service is tested, so it is false even when no advert can
// be requested. stepRule sets it again after asking the service.
void SelectView::RequestInterstitial() {
    engine::AdService* ads = adverts();
    interstitial = false;
    if (ads == nullptr || !ads->available()) return;
    // The full-screen format is the root controller's too: its events reach the root's
    // listener, which outside play only closes its wait box. Whether this one has loaded
    // is asked when the player count needs it.
    ads->destroy(engine::AdFormat::FullScreen);
    ads->load(engine::AdFormat::FullScreen, adUnit);
}

// Does nothing without a service, a network or a loaded advert. adShown_ is set only after show
// has been called, so these early returns do not make onUpdate request another one.
void SelectView::showInterstitialAd() {
    engine::AdService* ads = adverts();
    auto* reach = runtime().services().find<engine::Reachability>();
    if (ads == nullptr || reach == nullptr || !reach->isNetworkReachable()) return;
    if (!ads->isLoaded(engine::AdFormat::FullScreen)) return;
    // When it has closed (or failed to show) the next one is asked for (onUpdate).
    ads->show(engine::AdFormat::FullScreen);
    adShown_ = true;
}

void SelectView::gotoinapp() {
    StoreView::create(10000);
}

// ---- Per frame ----------------------------------------------------------------------------------

void SelectView::onUpdate() {
    BasicView::onUpdate();
    deltaTime += runtime().clock().deltaTime();
    // avi_cnt flips between 0 and 1 each time the interval has passed. It moves the arrows by two
    // units and switches the pose of the selected seat. The interval is chosen after the test, so
    // a new page's pace counts from the next frame.
    if (deltaTime > deltaTimeSet) {
        deltaTime = 0;
        avi_cnt = (avi_cnt + 1) % 2;
    }
    deltaTimeSet = state == 0 ? 0.1f : 0.3f;
    // The end of the advert is found by asking each frame whether it is still showing. Clearing
    // adShown_ first makes this request the next advert once.
    if (adShown_) {
        engine::AdService* ads = adverts();
        if (ads == nullptr || !ads->showing()) {
            adShown_ = false;
            RequestInterstitial();
        }
    }
}

// ---- Rules page ---------------------------------------------------------------------------------

void SelectView::refreshRuleTexts() {
    // A target of 0 means that there is no money target, so message 0 is shown in place of an
    // amount.
    const int win = Constants::_WIN_CONDITION_[static_cast<std::size_t>(SetCondition)];
    wincondition = win == 0 ? SYSTEM_MSG::msgType(_SYS_TEXT_SETTING_GAME_, 0)
                            : "$" + Game::numberCommaFormat(win);
    initmoney = "$" + Game::numberCommaFormat(
                          Constants::_INIT_MONEY_[static_cast<std::size_t>(SetInitCash)]);
    // Message 0 of this family is the text for no target, so the time limits start at 1:
    // SetGameTime 1 reads message 2.
    gametime = SYSTEM_MSG::msgType(_SYS_TEXT_SETTING_GAME_, SetGameTime + 1);
    totalnum = std::to_string(totalSeats());
    playernum = std::to_string(humanSeats());
}

// Moves one rule to its next permitted value, wrapping at the end of its table, and then rebuilds
// the texts. The rules limit each other: a money target has to be above the starting money, and
// the humans may not outnumber the seats.
void SelectView::stepRule(int row) {
    const auto money = [this] {
        return Constants::_INIT_MONEY_[static_cast<std::size_t>(SetInitCash)];
    };
    const auto target = [this] {
        return Constants::_WIN_CONDITION_[static_cast<std::size_t>(SetCondition)];
    };
    const int nWin = static_cast<int>(Constants::_WIN_CONDITION_.size());
    const int nMoney = static_cast<int>(Constants::_INIT_MONEY_.size());
    switch (row) {
        case 0:
            // A target at or below the starting money is passed over; at most one round.
            for (int i = 0; i < nWin; ++i) {
                SetCondition = (SetCondition + 1) % nWin;
                // A target of 0 is accepted with any starting money. With 300 to start, targets of
                // 200 and 300 would be passed over and 500 taken. If none fits, a full round ends
                // on the index it began with.
                if (!(target() > 0 && money() >= target())) break;
            }
            break;
        case 1:
            for (int i = 0; i < nMoney; ++i) {
                SetInitCash = (SetInitCash + 1) % nMoney;
                // The same rule seen from the other side: the amount has to stay below the target,
                // unless the target is 0.
                if (money() < target() || target() < 1) break;
            }
            break;
        case 2:
            SetGameTime = (SetGameTime + 1) % static_cast<int>(Constants::_GAME_TIME_.size());
            break;
        case 3: {
            SetPlayNum_Total =
                (SetPlayNum_Total + 1) % static_cast<int>(Constants::_TOTALPLAYER_NUM_.size());
            engine::AdService* ads = adverts();
            // The loaded state is asked for at the tap, because the advert may have finished
            // loading at any time since it was requested.
            interstitial = ads != nullptr && ads->isLoaded(engine::AdFormat::FullScreen);
            // More than four seats raise the offer only while an advert is loaded and today's
            // unlock is missing. The new seat count is already set at this point; closeHint takes
            // it back if the player declines.
            if (totalSeats() > 4 && interstitial && unlockKey() == 0) {
                _pageHintClicked = true;
                _pageHintMsg = SYSTEM_MSG::msgType(kHintFamily, 9);
            }
            while (SetPlayNum > 0 && humanSeats() > totalSeats()) --SetPlayNum;
            break;
        }
        case 4: {
            const int n = static_cast<int>(Constants::_PLAYER_NUM_.size());
            // Human counts above the seat count are passed over. With four seats, a table of 1, 2,
            // 3, 4, 5 would wrap from 4 past 5 to 1.
            for (int i = 0; i < n; ++i) {
                SetPlayNum = (SetPlayNum + 1) % n;
                if (humanSeats() <= totalSeats()) break;
            }
            const GameData* gd = gameData();
            // Missing game data counts as no free characters.
            const std::size_t free = gd != nullptr ? gd->getEnablePlayChars().size() : 0;
            // With three humans chosen and two characters free, the count falls back to the first
            // entry of the table and the hint is shown, whose OK button leads to the shop.
            if (free < static_cast<std::size_t>(humanSeats())) {
                SetPlayNum = 0;
                _pageHintClicked = true;
                _pageHintMsg = SYSTEM_MSG::msgType(kHintFamily, 4);
            }
            break;
        }
        default:
            // An unknown row changes nothing, so the texts are left as they are.
            return;
    }
    refreshRuleTexts();
}

void SelectView::drawSelectSetting() {
    // The map carousel.
    BeginScrollView(scrollFrame, contentSize);
    for (std::size_t i = 0; i < maps.size(); ++i)
        drawAtlasElement(atlas, "options_w3_btn" + std::to_string(maps[i] + 1) + "@2x",
                         420.0f * static_cast<float>(i), 0, TextAnchor::UpperLeft, Color::white());
    EndScrollView();
    // Drawn after the carousel, so the frame covers the edges of the map pictures.
    drawImage(0, 0, "options_w3_1");
    // The rule rows, over the frame picture.
    const std::string* texts[5] = {&wincondition, &initmoney, &gametime, &totalnum, &playernum};
    // With fewer than two owned characters the last row is shown as text without its button or
    // arrow.
    const bool humansFixed = GameData::numOfOwnedChars() < 2;
    for (int k = 0; k < 5; ++k) {
        const Rect row{rect.x, rect.y + static_cast<float>(k) * _spc, rect.width, rect.height};
        if (!(k == 4 && humansFixed)) {
            // Both buttons are called before their results are joined. Inside one || expression a
            // tap on the row would skip the arrow's call, and with it the arrow's drawing for that
            // frame.
            const bool tapRow = Button(row);
            const bool tapArrow = Button(408 + 2.0f * static_cast<float>(avi_cnt),
                                         134 + 92.0f * static_cast<float>(k), "options_w3_arr");
            if (tapRow || tapArrow) {
                playSound("Effect 00002");
                stepRule(k);
            }
        }
        Label(row, *texts[k], Color::black(), _fontSize, TextAnchor::MiddleCenter);
    }

    const int count = static_cast<int>(maps.size());
    if (count == 0) return;
    // The chosen map follows the scroll position, so swiping is enough to pick one: x = -840 gives
    // 2, and x = -500 gives 1 because the fraction is cut off. The clamp covers a scroll past
    // either end.
    int index = static_cast<int>(-scrollPosition.x / scrollFrame.width);
    index = std::clamp(index, 0, count - 1);
    SetMap_ID = maps[static_cast<std::size_t>(index)];
    Label(Rect{491, scrollFrame.yMax() + 7, 420, 20},
          std::to_string(index + 1) + "/" + std::to_string(count), Color::white(), 20,
          TextAnchor::MiddleCenter);
    const Rect name =
        drawFrameImage(Vector2{scrollFrame.x + scrollFrame.width / 2, 162}, "options_w3_t1",
                       SetMap_ID, Vector2{1, 28}, 0, Vector2{1, 1}, TextAnchor::UpperCenter);
    const float midY = name.y + name.height / 2;
    if (index > 0) {
        const Rect r = drawMirrorImage(scrollFrame.x - 2.0f * static_cast<float>(avi_cnt), midY,
                                       "options_w3_arr", 0.8f, TextAnchor::MiddleRight);
        if (Button(r)) {
            playSound("Effect 00001");
            scrollPosition.x += 420;
        }
    }
    if (index < count - 1) {
        // The arrow's size is needed to centre it on midY, since it is drawn from its upper left
        // corner. Without the picture, 45 by 48 is used.
        const Texture2D arr = loadImage("options_w3_arr");
        const float w = arr ? static_cast<float>(arr->width()) * 0.8f : 45;
        const float h = arr ? static_cast<float>(arr->height()) * 0.8f : 48;
        const Rect r{scrollFrame.xMax() + 2.0f * static_cast<float>(avi_cnt), midY - h / 2, w, h};
        if (Button(r.x, r.y, "options_w3_arr", TextAnchor::UpperLeft, 0.8f, 0, Color::white(),
                   true)) {
            playSound("Effect 00001");
            scrollPosition.x -= 420;
        }
    }
}

// ---- Next and back ------------------------------------------------------------------------------

void SelectView::pressNext(bool button) {
    if (state == 0) {
        if (button) playSound("Effect 00002");
        const GameData* gd = gameData();
        // A waiting reveal takes the place of the normal step. Its last part calls
        // switch_to_state_setting_char, so the seats page is still set up, only later.
        if (gd != nullptr && gd->showNewChar != -1) {
            animation_showing_up_new_char();
            return;
        }
        // The map offset would otherwise be taken over by the character strip and open it part of
        // the way along.
        scrollPosition = {0, 0};
        _scrollSmooth = {0, 0};
        switch_to_state_setting_char();
        return;
    }
    if (state == 1) {
        if (button) playSound("Effect 00002");
        state = 2;
        // With sel at -1 drawView leaves out the next and back buttons, so the launch cannot be
        // started twice from them. lockButton has to be set before updateSelectChar, which
        // switches the costume buttons off when it sees the lock.
        sel = -1;
        lockButton = true;
        updateSelectChar();
        Globals::check_before_start_new_game();
        return;
    }
    // The launch: the computer seats, then the game.
    const int t = totalSeats();
    const int f = filledSeats();
    if (GameData* gd = gameData()) gd->clearCompleteLevels();
    lockButton = true;
    sel = -1;
    if (f < t)
        callLater(&SelectView::choseAI, 0.5);
    else
        callLater(&SelectView::goPlay, 1.0);
}

void SelectView::pressBack(bool button) {
    if (button) playSound("Effect 00002");
    if (state == 0) {
        // Puts back the level from before the screen opened, since a visit to the seats page may
        // have replaced it with the chosen map.
        if (GameData* gd = gameData()) gd->level = static_cast<LEVEL_ID>(origin_level);
        if (root() != nullptr) root()->setState(SELECTLOAD);
        return;
    }
    sel = 0;
    state = 0;
    lockButton = false;
    // The strip has used scrollPosition in the meantime, so the carousel is set back to the chosen
    // map. Without this drawSelectSetting would read a different map from the strip's offset.
    scrollToChosenMap();
}

// ---- Drawing ------------------------------------------------------------------------------------

void SelectView::drawView() {
    // The lock is on while the page below is drawn, and drawHintBoards takes it off just before
    // the board's own buttons.
    if (_pageHintClicked || _pageHintClicked_2) lockButton = true;
    if (state == 0)
        drawSelectSetting();
    else
        drawSelectChar();
    if (sel == -1) return;
    const GameData* gd = gameData();
    // The reveal hides the buttons as well, but not on the rules page, where the next button is
    // what starts it.
    if (gd != nullptr && gd->showNewChar != -1 && state != 0) return;
    drawFrameButtons();
    drawHintBoards();
}

void SelectView::drawFrameButtons() {
    if (Button(static_cast<float>(screenWidth), 0, "menu_next", TextAnchor::UpperRight))
        pressNext(true);
    if (Button(0, 0, "menu_back")) pressBack(true);
}

void SelectView::drawHintBoards() {
    const Rect screen{0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    if (_pageHintClicked) {
        fillRect(screen, Color{0, 0, 0, 0.7f});
        const Rect board = drawImage(480, 320, loadImage("board_c1"), TextAnchor::MiddleCenter);
        // Text longer than 50 bytes gets the smaller size. The length counts bytes, so text in a
        // multi-byte script reaches the limit with fewer characters.
        const float size = _pageHintMsg.size() > 50 ? 25.0f : 30.0f;
        Label(Rect{board.x + 10, board.y + 10, board.width - 20, board.height - 20}, _pageHintMsg,
              Color::black(), size, TextAnchor::MiddleCenter);
        lockButton = false;
        if (Button(board.x + 40, board.yMax() - 30, loadImage("exit"), TextAnchor::MiddleCenter)) {
            playSound("Effect 00002");
            closeHint(false);
        } else if (Button(board.xMax() - 40, board.yMax() - 30, loadImage("btn_ok_s", "playmain"),
                          TextAnchor::MiddleCenter)) {
            playSound("Effect 00002");
            closeHint(true);
        }
        // The rule hint comes first; if both boards are waiting, the update hint appears after it
        // is closed.
        return;
    }
    if (_pageHintClicked_2) {
        fillRect(screen, Color{0, 0, 0, 0.7f});
        const Rect board = drawImage((static_cast<float>(screenWidth) - 544) / 2,
                                     (static_cast<float>(screenHeight) - 327) / 2, "store_btnbg_3");
        Label(Rect{board.x + 10, board.y + 10, board.width - 20, board.height - 20}, _pageHintMsg_2,
              Color::white(), 30, TextAnchor::MiddleCenter);
        lockButton = false;
        if (Button(screen)) _pageHintClicked_2 = false;
    }
}

void SelectView::closeHint(bool ok) {
    _pageHintClicked = false;
    // The board keeps no record of its kind, so the kind is found by comparing the text. Both
    // sides have to come from the same message family and number as in stepRule.
    const bool morePlayers = _pageHintMsg == SYSTEM_MSG::msgType(kHintFamily, 9);
    const bool fewChars = _pageHintMsg == SYSTEM_MSG::msgType(kHintFamily, 4);
    if (morePlayers && !ok) {
        // Declining goes back to the first seat count, and the humans are then lowered until they
        // fit.
        SetPlayNum_Total = 0;
        while (SetPlayNum > 0 && humanSeats() > totalSeats()) --SetPlayNum;
        refreshRuleTexts();
    } else if (morePlayers && ok) {
        showInterstitialAd();
        // The stored 1 keeps stepRule from making the offer again until resetUnlockDaily clears it
        // on a later day.
        if (engine::SealedStore* s = GameStores::sealed()) s->setInt(kUnlockKey, 1);
    } else if (fewChars && ok) {
        engine::GameObject* play = playObject();
        // The shop is found by its class name and opened through ScreenView. If the class is not
        // registered or is no screen, only a warning is logged.
        engine::Behaviour* shop = play != nullptr && runtime().classes().has("StoreView")
                                      ? runtime().classes().findOrCreate("StoreView", *play)
                                      : nullptr;
        if (auto* screen = dynamic_cast<ScreenView*>(shop))
            screen->openScreen(10000);
        else
            engine::logWarning("SelectView: no shop to open");
    }
}

// ---- Atlas pictures -----------------------------------------------------------------------------

engine::AtlasPtr SelectView::charAtlas(int suit) {
    // A costume outside 0 to 6 falls back to costume 0, so the index below stays inside the array.
    // An atlas that was not found stays null and is looked up again on the next call.
    if (suit < 0 || suit >= static_cast<int>(atlas_char.size())) suit = 0;
    engine::AtlasPtr& a = atlas_char[static_cast<std::size_t>(suit)];
    if (!a)
        a = ViewBase::findAtlas(runtime(), "ui_char_menu_Atlas", GameData::getSuit(suit),
                                std::nullopt);
    return a;
}

}  // namespace game
