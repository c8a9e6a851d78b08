/*
 * Draws the in-play board over the game map, with the date, the current seat's money, the action
 * buttons, two small pop-up menus and the walking count, and turns taps into calls on the play
 * controller. The text and stock pictures are snapshots: updateCharInfo and updateRound fill them,
 * and drawView only paints what they left. userEnabled gates the action panel and is switched by
 * the open, close and mask methods. The pop-ups hang from button positions that the action panel
 * records, so the panel has to be drawn once before either menu.
 */
#include "game/dialogs/MainInfoView.h"
#include "game/online/Activity.h"

#include <memory>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TextUtil.h"
#include "game/board/BackGroundView.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/MyAppStore.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/data/StockSystem.h"
#include "game/dialogs/DetailInfoView.h"
#include "game/dialogs/DialogPlay.h"
#include "game/dialogs/LotteryView.h"
#include "game/dialogs/StockViews.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace game {

MainInfoView* MainInfoView::_MainInfoView = nullptr;

namespace {

[[maybe_unused]] const bool kInstanceReset = [] {
    // Registers a hook during static initialisation that nulls the static pointer, so a reset of
    // the runtime's statics leaves no pointer to a board of the earlier run.
    engine::Runtime::registerStaticReset("game.MainInfoView",
                                         [] { MainInfoView::_MainInfoView = nullptr; });
    return true;
}();

constexpr const char* kClick = "Effect 00003";
const Color kHolidayYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

// The runtime's DiceItemBoard: hands the counts to the board while one exists.
class InfoBoardDiceItems : public DiceItemBoard {
public:
    // Looks the board up again on each call instead of keeping a pointer, so counts that arrive
    // after the board is destroyed are dropped.
    void setDiceItems(int odd, int even) override {
        if (MainInfoView* board = MainInfoView::_MainInfoView) board->setDiceItems(odd, even);
    }
};

// Design-space size of a picture (0 when missing).
Vector2 sizeOf(const Texture2D& tex) {
    if (!tex) return {0, 0};
    return {static_cast<float>(tex->width()), static_cast<float>(tex->height())};
}

float whole(float v) {
    return static_cast<float>(static_cast<int>(v));
}

}  // namespace

// Publishes the methods by name for callers that hold only a string, in the way openCardStore
// calls "create" on the shop. Renaming an entry breaks such callers without a compile error.
ENGINE_OPS(MainInfoView) {
    ops.add("updateCharInfo", &MainInfoView::updateCharInfo);
    ops.add("updateRound", &MainInfoView::updateRound);
    ops.add("openUserMainBar", &MainInfoView::openUserMainBar);
    ops.add("closeUserMainBar", &MainInfoView::closeUserMainBar);
    ops.add("closeUserBar", &MainInfoView::closeUserBar);
    ops.add("showMask", &MainInfoView::showMask);
    ops.add("hiddenMask", &MainInfoView::hiddenMask);
    ops.add("enableAIBar", &MainInfoView::enableAIBar);
    ops.add("disableAIBar", &MainInfoView::disableAIBar);
    ops.add("pressLoad", &MainInfoView::pressLoad);
    ops.add("pressSave", &MainInfoView::pressSave);
    ops.add("pressBackToMenu", &MainInfoView::pressBackToMenu);
    ops.add("backToMenu", &MainInfoView::backToMenu);
}

void MainInfoView::onAwake() {
    (void)kInstanceReset;
    image_folder = "playmain";
    isUIView = false;
    defaultTransition = Transition::None;
    _MainInfoView = this;
    // Registered together with the static pointer and removed together with it in OnDestroy, so
    // the service exists for as long as a board is current.
    runtime().services().set<DiceItemBoard>(std::make_unique<InfoBoardDiceItems>());
}

void MainInfoView::OnDestroy() {
    // Only the current board clears the shared state. If a newer board has already taken over the
    // pointer, destroying the older one must leave both pointer and service alone.
    if (_MainInfoView == this) {
        _MainInfoView = nullptr;
        runtime().services().remove<DiceItemBoard>();
    }
    BasicView::OnDestroy();  // leaves at once, with no transition
}

// ---- refreshes and control ----

const char* MainInfoView::stockImageFor(double gain) {
    if (gain > 0) return "info_shares_1";
    if (gain < 0) return "info_shares_2";
    return "info_shares";
}

// The numbering differs from stockImageFor: a gain is picture 2 here but picture 1 there, and a
// loss is 3 here but 2 there. The two suffixes can't be swapped.
const char* MainInfoView::listStockImageFor(double gain) {
    if (gain > 0) return "info_stock_2";
    if (gain < 0) return "info_stock_3";
    return "info_stock_1";
}

// Takes a snapshot of the current seat: formatted sums, and the stock pictures chosen by the total
// paper gain. It has to run again after money, holdings or the seat change, because drawing
// doesn't recompute any of this. Without a seat, c becomes null and drawView paints nothing.
void MainInfoView::updateCharInfo() {
    Char* seat = DialogPlay::play ? DialogPlay::play->getCurrChar() : nullptr;
    c = seat;
    if (seat == nullptr) return;
    money = Game::numberCommaFormat(seat->money);
    bank = Game::numberCommaFormat(seat->bank);
    property = Game::numberCommaFormat(seat->getTotalProperty());
    double gain = 0;
    if (seat->ownStocks && !seat->ownStocks->empty()) {
        StockSystem& market = StockSystem::sharedSystem();
        for (const Owning& holding : *seat->ownStocks) {
            const StockData* stock = market.getStock(holding.stockId);
            if (stock == nullptr) continue;
            // The price is kept in hundredths while the average cost is in whole units, hence the
            // division. A price of 1250 against a cost of 10 with 200 shares adds (12.5 - 10) *
            // 200 = 500. Holdings whose stock isn't found were skipped above and count as zero.
            gain += (static_cast<double>(stock->price) / 100.0 -
                     static_cast<double>(holding.averageCost)) *
                    static_cast<double>(holding.ownedNum);
        }
    }
    stockimage = stockImageFor(gain);
    lstockimage = listStockImageFor(gain);
}

void MainInfoView::updateRound() {
    const GameData* gd = GameData::current();
    if (gd == nullptr) return;
    const std::vector<std::string> parts = engine::splitAt(gd->getGameDateInfo(), '/');
    // A date with fewer than three parts yields empty strings here instead of an index past the
    // end.
    const auto part = [&](std::size_t i) { return i < parts.size() ? parts[i] : std::string(); };
    gameInfo = part(0) + "/" + part(1) + "/" + part(2) + " " + gd->getWeekdayName() + "\n" +
               SYSTEM_MSG::msgType(_SYS_TEXT_PLAYINFO_, 0) + std::to_string(gd->govPriceIndex);
    isHoliday = gd->isHoliday();
}

// Gives control to the person: the action panel shows again, the board takes taps and scrolls, and
// the seat's cardEventId goes back to -1. userEnabled is set first and so holds even when no play
// controller exists.
void MainInfoView::openUserMainBar() {
    userEnabled = true;
    if (DialogPlay* play = DialogPlay::play) {
        if (Char* seat = play->getCurrChar()) seat->cardEventId = -1;
        if (BackGroundView* board = play->board()) {
            board->setUserInteractionEnabled(true);
            board->scrollEnabled = true;
        }
    }
}

// The board takes no taps outside the person's own control: a land or road bubble opened
// during a computer's turn would hold the modal event, and the computer's next step (its
// dice, which waits for no event) would never come.
void MainInfoView::closeUserMainBar() {
    userEnabled = false;
    if (DialogPlay* play = DialogPlay::play)
        if (BackGroundView* board = play->board()) {
            board->setUserInteractionEnabled(false);
            board->scrollEnabled = false;
        }
}

// Hides the action panel only. Unlike closeUserMainBar, it leaves the map's taps and scrolling as
// they were.
void MainInfoView::closeUserBar() {
    userEnabled = false;
}

void MainInfoView::showMask() {
    userEnabled = false;
}

void MainInfoView::setShowOX(bool on) {
    _showOX = on;
    // Switching the choice off re-enables the OK button, so a disabled state from one selection
    // doesn't carry over into the next.
    if (!on) _enableO = true;
}

void MainInfoView::setDiceItems(int odd, int even) {
    diceo = odd;
    dicee = even;
}

// ---- the pop-ups' actions ----

void MainInfoView::pressLoad() {
    playSound(kClick);
    if (DialogPlay::play) DialogPlay::play->endLandInfo();
    if (RootViewController* root = RootViewController::shareDelegate) root->setState(LOADGAME);
}

void MainInfoView::pressSave() {
    playSound(kClick);
    if (DialogPlay::play) DialogPlay::play->endLandInfo();
    if (RootViewController* root = RootViewController::shareDelegate) root->setState(SAVEGAME);
}

// Leaving for the menu abandons the game since the last automatic save, so it asks first.
void MainInfoView::pressBackToMenu() {
    playSound(kClick);
    closeMenus();
    // The dialog is given a method name instead of a callback. It has to match the "backToMenu"
    // entry in ENGINE_OPS.
    showDialog(SYSTEM_MSG::msgType(_SYS_TEXT_SYSTEM_, 6), {"", "backToMenu"});
}

void MainInfoView::backToMenu() {
    if (RootViewController* root = RootViewController::shareDelegate) {
        root->adsHide();
        root->setState(MENU);
    }
    closeMenus();
    // Puts the flags back to their starting state for the next game: the shop dot may show again
    // after a visit to the shop had dismissed it, and the action panel is enabled.
    enableCardDot = true;
    userEnabled = true;
}

// The screens below come with their own dialogs; until those are part of the game the
// buttons only note the request.
void MainInfoView::intoStockView(const std::string& mode) {
    StockListView::intoStockView(mode);  // the market, or the red or black hand card's choice
}

void MainInfoView::openDetailInfo() {
    DetailInfoView::create();
}

void MainInfoView::openCardStore() {
    // The in-play card shop sits above the dialogs: it is reached by its class name.
    engine::Runtime& rt = runtime();
    // A shop that is already live is reused; otherwise one is made on this object, provided the
    // class is registered. The "create" op is checked before the call, so a build lacking either
    // the class or the op ends in the log line.
    engine::Behaviour* shop = rt.scene().findLive("ConsumeCardStoreView");
    if (shop == nullptr && rt.classes().has("ConsumeCardStoreView"))
        shop = rt.classes().findOrCreate("ConsumeCardStoreView", gameObject());
    if (shop == nullptr || shop->ops().find("create") == nullptr) {
        NSLog("MainInfoView: no card shop in this build");
        return;
    }
    shop->callNow("create");
}

void MainInfoView::openLottery() {
    const GameData* gd = GameData::current();
    LotteryView::create(gd != nullptr ? gd->lottery : 0, {}, true);  // the automatic tickets
}

void MainInfoView::useDiceItem(const std::string& itemId) {
    NSLog("MainInfoView: no online item use for consume " + itemId);
}

// ---- per frame ----

int MainInfoView::stepCollected(int shown, int target) {
    if (shown >= target) return target;
    return target - shown > 10 ? shown + 10 : shown + 1;
}

void MainInfoView::onUpdate() {
    checkKeyBack();
    deltaTime += runtime().clock().deltaTime();
    // The counter moves once per deltaTimeSet and not once per frame, so its speed doesn't depend
    // on the frame rate.
    if (deltaTime >= deltaTimeSet) {
        deltaTime = 0;
        // The running collection event and its count, as the online layer last had them.
        if (Activity::showCollection) {
            // Nothing in this method clears the flag again, so the icon stays after the activity's
            // own flag goes off, and the count keeps running to the last target.
            showCollection = true;
            collectTarget = Activity::collected;
        }
        if (showCollection) collected = stepCollected(collected, collectTarget);
    }
}

void MainInfoView::OnPressKeyBack() {
    // While the person has control, the key toggles the system menu and closes the stock menu, so
    // the two are not open together. At other times it only closes what is open.
    if (userEnabled && isFocused) {
        showStockMenu = false;
        showSystemMenu = !showSystemMenu;
        playSound(kClick);
        if (DialogPlay::play) DialogPlay::play->endLandInfo();
    } else {
        closeMenus();
    }
}

void MainInfoView::closeMenus() {
    showStockMenu = false;
    showSystemMenu = false;
}

bool MainInfoView::isPlayState() const {
    const RootViewController* root = RootViewController::shareDelegate;
    return root != nullptr && root->nowState == PLAY;
}

float MainInfoView::rightEdge() const {
    // A non-UI view on a screen at least twice as wide as high is scaled by its height, so
    // its design width runs past 960 to the real edge.
    const float width = static_cast<float>(fullscreenWidth - 1);
    return width >= 2.0f * static_cast<float>(screenHeight) && width > 960.0f ? width : 960.0f;
}

int MainInfoView::walkStepsShown() const {
    const GameData* gd = GameData::current();
    if (gd == nullptr) return 0;
    // While the direction prompt is open the walk stands on a fork, its step not yet taken.
    return depths.count("SelectDirView") != 0 ? gd->step : gd->step + 1;
}

bool MainInfoView::cardShopHasNew() const {
    // Reports whether at least one card for sale has a count above zero in ownedCards. Ids outside
    // that table are skipped, and the size is cast to int so that the comparison stays signed.
    for (const int id : MyAppStore::getCardsForSale())
        if (id >= 0 && id < static_cast<int>(GameData::ownedCards.size()) &&
            GameData::ownedCards[static_cast<std::size_t>(id)] > 0)
            return true;
    return false;
}

// ---- drawing ----

void MainInfoView::drawView() {
    // The drawing methods below dereference c without a check, so this guard has to stay ahead of
    // them.
    if (!isPlayState() || c.get() == nullptr) return;
    drawDateBoard();
    drawMoneyBar();
    // The panel comes before the menus both so that they paint over it and because it records the
    // positions they are anchored to.
    if (userEnabled && isFocused) drawActionPanel();
    if (showSystemMenu) drawSystemMenu();
    if (showStockMenu) drawStockMenu();
    if (_showOX) drawCellChoice();
    // The walker is asked for afresh, because c changes only when updateCharInfo runs and may lag
    // behind the controller's current seat.
    const Char* walker = DialogPlay::play ? DialogPlay::play->getCurrChar() : c.get();
    if (walker != nullptr && walker->go_state == _DO_WALK) drawWalkSteps();
    if (npcSpeakIndex != -1) drawNpcSpeech();
}

void MainInfoView::drawDateBoard() {
    const Rect board = drawImage(0, -170, "map_board");
    Label(gameInfoRect, gameInfo, isHoliday ? kHolidayYellow : Color::white(), 24,
          TextAnchor::MiddleCenter);
    if (!showCollection) return;
    // Hangs the event icon directly under the date board by using the rectangle the board was
    // drawn in. The count sits in the lowest 40 units of the icon.
    const Rect icon = drawImage(0, board.y + board.height,
                                loadImage("event_newyear_icon", "activity_collection"));
    Label(Rect{icon.x + 30, icon.y + icon.height - 40, icon.width - 30, 40},
          std::to_string(collected), Color::white(), TextAnchor::MiddleCenter);
}

void MainInfoView::drawMoneyBar() {
    Char& seat = *c;
    const Rect bar = drawImage(960, 641, "down_money", TextAnchor::LowerRight);
    // On a wide screen the bar ends at 960, so a second copy starting there fills the strip out to
    // the real edge.
    if (rightEdge() > 960) drawImage(960, 641, "down_money", TextAnchor::LowerLeft);
    const float top = bar.y;
    drawImage(186, top + 6, "icon_money");
    drawImage(374, top + 6, "icon_pig");
    drawImage(564, top + 6, "icon_all");
    Label(236, top + 6, money, Color::white());
    Label(424, top + 6, bank, Color::white());
    Label(614, top + 6, property, Color::white());

    // -1 means no friend. Otherwise the friend's face is drawn at 35 percent, standing 2 units
    // above the bar: a 200 by 200 picture becomes 70 by 70 with its top at top - 72.
    if (seat.friendWithId != -1) {
        drawImage(160, top, "con_bar", TextAnchor::LowerLeft);
        const Texture2D face =
            loadImage("player" + std::to_string(seat.friendWithId + 1) + "_1", "charface");
        const Vector2 size = sizeOf(face);
        const float w = size.x * 0.35f, h = size.y * 0.35f;
        if (face) drawImage(Rect{195, top - 2 - h, w, h}, face);
    }

    const Rect board =
        drawImage(0, 640, seat.useAI ? "face_board1" : "face_board", TextAnchor::LowerLeft);
    // Picture numbers start at 1 while seat ids start at 0, so seat 0 awake loads "player1_1" and
    // seat 0 not awake loads "player1_6".
    const Texture2D face = loadImage(
        "player" + std::to_string(seat._id + 1) + "_" + (seat.isAwake() ? "1" : "6"), "charface");
    const float fx = board.x + whole(board.width / 2) - 15;
    const float fy = board.y + whole(board.height / 2) + 3;
    // Tapping the seat's face closes the menus and scrolls the map to where that seat stands.
    if (Button(fx, fy, face, TextAnchor::MiddleCenter)) {
        closeMenus();
        if (DialogPlay::play)
            if (BackGroundView* bg = DialogPlay::play->board()) bg->moveScreenToPoint(seat.currPos);
    }
    drawFrameImage(board.x, board.y + board.height, "player_name", seat._id, 3, 14,
                   TextAnchor::LowerLeft);
}

void MainInfoView::drawActionPanel() {
    Char& seat = *c;
    DialogPlay* play = DialogPlay::play;
    const float R = rightEdge();
    const Rect panel = drawImage(R, 0, loadImage("info_back_02", "info"), TextAnchor::UpperRight);
    const float col = panel.x + whole(panel.width / 2) + 5;
    const Texture2D systemTex = loadImage("info_system", "info");
    const Vector2 systemSize = sizeOf(systemTex);

    // At most one button acts per pass, the topmost first.
    bool acted = false;
    // Button runs as the argument, before this check, so later buttons are still drawn after one
    // has acted; only their action is suppressed. The dice button and the dice items further down
    // share the same flag.
    const auto press = [&](bool clicked) {
        if (!clicked || acted) return false;
        acted = true;
        return true;
    };
    if (press(
            Button(col, 10, loadImage("info_card", "info"), TextAnchor::UpperCenter, enableCard))) {
        closeMenus();
        playSound(kClick);
        if (play) {
            play->endLandInfo();
            play->startCardInfo();
        }
    }
    if (press(
            Button(col, 90, loadImage(stockimage, "info"), TextAnchor::UpperCenter, enableStock))) {
        playSound(kClick);
        if (play) play->endLandInfo();
        // A seat that may buy lottery tickets gets the small menu with stocks and lottery. Any
        // other seat has only one choice, so the tap goes directly to the stock screen.
        if (seat.isAbleToBuyLotto()) {
            showSystemMenu = false;
            showStockMenu = !showStockMenu;
        } else {
            closeMenus();
            intoStockView("buysale");
        }
    }
    if (press(Button(col, 170, loadImage("info_info", "info"), TextAnchor::UpperCenter))) {
        closeMenus();
        playSound(kClick);
        if (play) play->endLandInfo();
        openDetailInfo();
    }
    if (press(Button(col, 250, loadImage("info_store", "info"), TextAnchor::UpperCenter))) {
        closeMenus();
        playSound(kClick);
        if (play) play->endLandInfo();
        openCardStore();
        // Visiting the shop dismisses the "new" dot until backToMenu enables it again.
        enableCardDot = false;
    }
    if (press(Button(col, 330, systemTex, TextAnchor::UpperCenter))) {
        showStockMenu = false;
        showSystemMenu = !showSystemMenu;
        playSound(kClick);
        if (play) play->endLandInfo();
    }

    if (seat.isAbleToBuyLotto())
        drawImage(col, 90, loadImage("info_shares_3", "info"), TextAnchor::UpperCenter);
    Label(Rect{col - systemSize.x / 2, 10, systemSize.x, systemSize.y},
          std::to_string(seat.allCards.size()), Color::black(), TextAnchor::MiddleCenter);
    if (enableCardDot && cardShopHasNew())
        drawImage(col + 30, 250, loadImage("info_updatedot", "info"), TextAnchor::UpperCenter);
    // Recorded once, while both coordinates are still zero. The y values point to the middle of
    // the system and stock buttons, the latter using the system icon's height: an icon 70 high
    // gives 365 and 125.
    if (btn_menu_pos.x == 0 && btn_menu_pos.y == 0) {
        btn_menu_pos = Rect{col, 330 + systemSize.y / 2, 0, 0};
        btn_stock_pos = Rect{col, 90 + systemSize.y / 2, 0, 0};
    }

    if (press(Button(R, 640, seat.isOneStep() ? "dice_board_1" : "dice_board",
                     TextAnchor::LowerRight))) {
        closeMenus();
        playSound(kClick);
        if (RootViewController* root = RootViewController::shareDelegate) root->adsWithSmall("tr");
        if (play) {
            play->endLandInfo();
            play->startPlayDice();
        }
    }

    struct Item {
        float x;
        int count;
        const char* on;
        const char* off;
        const char* id;
    };
    // Positions count back from the right edge so the items stay beside the dice button on wide
    // screens: at an edge of 960 they start at 504 and 634.
    const Item items[] = {{R - 456, diceo, "dice_odd_1", "dice_odd_2", "TL-DO"},
                          {R - 326, dicee, "dice_double_1", "dice_double_2", "TL-DE"}};
    for (const Item& item : items) {
        // With none left, the greyed picture is drawn without a button or a count, so there is
        // nothing to press.
        if (item.count <= 0) {
            drawImage(item.x, 541, item.off, TextAnchor::MiddleLeft);
            continue;
        }
        // Disabled while the seat is limited to one step, the same condition that changes the dice
        // button's picture.
        if (press(Button(item.x, 541, item.on, TextAnchor::MiddleLeft, !seat.isOneStep()))) {
            playSound(kClick);
            if (RootViewController* root = RootViewController::shareDelegate)
                root->adsWithSmall("tr");
            useDiceItem(item.id);
        }
        Label(Rect{item.x, 561, diceRect.width, diceRect.height}, "x" + std::to_string(item.count),
              Color::black(), 30, TextAnchor::MiddleCenter);
    }
}

void MainInfoView::drawSystemMenu() {
    // The recorded point becomes the middle of the board's right side, so the menu opens to the
    // left of its button. The three buttons follow at a spacing of 130.
    const Rect board = drawImage(whole(btn_menu_pos.x), whole(btn_menu_pos.y), "system_board",
                                 TextAnchor::MiddleRight);
    if (Button(board.x + 14, board.y - 6, "system_load")) {
        // Closed before acting, so the menu isn't still open when the state changes to the load
        // screen.
        closeMenus();
        pressLoad();
    }
    if (Button(board.x + 144, board.y - 6, "system_save")) {
        closeMenus();
        pressSave();
    }
    if (Button(board.x + 274, board.y - 6, "system_backmenu")) {
        closeMenus();
        pressBackToMenu();
    }
}

void MainInfoView::drawStockMenu() {
    const Rect board =
        drawImage(btn_stock_pos.x, btn_stock_pos.y, "stock_board", TextAnchor::MiddleRight);
    if (Button(board.x + 14, board.y, loadImage(lstockimage, "info"), TextAnchor::UpperLeft,
               enableStock))
        intoStockView("buysale");
    if (Button(board.x + 144, board.y, loadImage("info_lotto", "info"), TextAnchor::UpperLeft))
        openLottery();
}

void MainInfoView::drawCellChoice() {
    DialogPlay* play = DialogPlay::play;
    if (_enableO) {
        // Makes the OK button pulse: the scale flips between 1 and 1.05 at counts 0 and 15, that
        // is every 15 drawing passes. It counts passes, not time, so its pace follows the drawing
        // rate.
        timer = (timer + 1) % 30;
        if (timer == 0 || timer == 15) btnOscale = btnOscale == 1.0f ? 1.05f : 1.0f;
        if (Button(914, 594, "btn_ok_s", TextAnchor::MiddleCenter, btnOscale, 0, Color::white(),
                   true) &&
            play)
            play->doSelectLandEvent();
    } else {
        // While no cell can be confirmed, the same picture is drawn without a button and takes no
        // tap.
        drawImage(960, 640, "btn_ok_s", TextAnchor::LowerRight);
    }
    if (Button(800, 640, "exit", TextAnchor::LowerRight)) {
        // The selection is ended first; then control returns to the person, which also turns the
        // map's taps and scrolling back on.
        if (play) play->endSelectLandEvent();
        openUserMainBar();
    }
}

void MainInfoView::drawWalkSteps() {
    const Rect work = drawImage(rightEdge() / 2, 440, "work", TextAnchor::LowerCenter);
    Label(work, std::to_string(walkStepsShown()), Color::black(), 26, TextAnchor::MiddleCenter);
}

void MainInfoView::drawNpcSpeech() {
    drawImage(rightEdge() / 2, 620,
              loadImage("npc_tx" + std::to_string(npcSpeakIndex + 1), "npcspeak"),
              TextAnchor::LowerCenter);
}

}  // namespace game
