/*
 * Runs the stock market's list screen: picking a stock, opening the trade and information screens,
 * comparing the seats' holdings, and choosing a target for a hand card. intoStockView() gives the
 * shared market one account per turn position and then opens the list, whose state decides what is
 * drawn and which actions respond. Buttons are polled while drawing, and their handlers check the
 * state again for themselves. Deposits live in the accounts while the list is open, so close()
 * from the market is the step that carries them back to the seats.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Utf8.h"
#include "game/board/BoardPlay.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/InvestorData.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/data/StockSystem.h"
#include "game/dialogs/DialogPlay.h"
#include "game/dialogs/MainInfoView.h"
#include "game/dialogs/StockViews.h"
#include "game/players/Char.h"

namespace game {

StockListView* StockListView::_StockListView = nullptr;
namespace {
const bool kInstanceReset = [] {
    engine::Runtime::registerStaticReset("dialogs.StockListView",
                                         [] { StockListView::_StockListView = nullptr; });
    return true;
}();

constexpr const char* kClick = "Effect 00003";
constexpr float kNameWidth = 172;
constexpr float kTableWidth = 1220;
constexpr float kWideShift = -147;  // the holdings table on a screen at least 2:1

// The holdings table's seats: their faces and columns step 147 and 148 across.
constexpr float kFaceStep = 147;
constexpr float kColumnStep = 148;

// Goes through double, which holds whole numbers exactly up to 2^53, far beyond any int amount
// passed here.
std::string comma(long long n) {
    return Game::numberCommaFormat(static_cast<double>(n));
}

// The name column is 172 wide: a long name is written smaller rather than wrapped.
float nameFontSize(const std::string& name) {
    // Counts UTF-16 units rather than bytes, so a common Chinese character counts as one instead
    // of the three bytes it takes in UTF-8. Five units get size 30, six get 26, seven or more get
    // 22.
    const std::size_t n = engine::utf16Length(name);
    if (n <= 5) return 30;
    if (n <= 6) return 26;
    return 22;
}

}  // namespace

ENGINE_OPS(StockListView) {
    ops.add("showHoldings", &StockListView::showHoldings);
    ops.add("buy", &StockListView::buy);
    ops.add("sell", &StockListView::sell);
    ops.add("useHandCard", &StockListView::useHandCard);
    ops.add("close", &StockListView::close);
    ops.add("info", &StockListView::info);
}

// The sign carries the colour: positive is the red hand, negative the black. A 0 means no card,
// which expireView turns into the ordinary market.
int StockListView::handDaysFor(const std::string& mode) {
    if (mode == "choseRed") return kRedHandDays;
    if (mode == "choseBlack") return kBlackHandDays;
    return 0;
}

// The accounts must be in place before create(), because the list draws and trades through the
// market's `me` from its first pass.
void StockListView::intoStockView(const std::string& mode) {
    const GameData* gd = GameData::current();
    DialogPlay* play = DialogPlay::play;
    if (gd == nullptr || play == nullptr) {
        engine::logWarning("StockListView: no game to trade in");
        return;
    }
    std::vector<InvestorData> accounts;
    accounts.reserve(gd->playTurnIds.size());
    for (const int id : gd->playTurnIds) {
        Char* seat = play->getIdChar(id);
        // Every turn position keeps its account, so `me` stays the seat whose turn it is.
        if (seat == nullptr) {
            accounts.emplace_back(id, 0, nullptr);
            continue;
        }
        // Seat and account share one list through the pointer, which is how a purchase reaches the
        // seat at once. A seat without a list gets an empty one first; otherwise there would be
        // nothing to share.
        if (!seat->ownStocks) seat->ownStocks = std::make_shared<OwningList>();
        // The deposit is a plain number here, so trades change the account's figure and seat->bank
        // stays as it was until close() writes it back.
        accounts.emplace_back(seat->_id, seat->bank, seat->ownStocks);
    }
    StockSystem::sharedSystem().setInvestorAry(std::move(accounts));
    create(handDaysFor(mode));
}

// Adding the component sets the instance pointer through onAwake, so the second test serves a new
// list and an existing one alike.
void StockListView::create(int handDays) {
    if (_StockListView == nullptr) {
        engine::GameObject* object = playObject();
        if (object == nullptr) return;
        object->addComponent<StockListView>();
    }
    if (_StockListView != nullptr) _StockListView->expireView(handDays);
}

void StockListView::onAwake() {
    (void)kInstanceReset;
    image_folder = "stock";
    backgroundSrc = "stock_bg";
    _StockListView = this;
}

// Starts each opening from the same point: the stock with id 0 selected and the rows scrolled to
// the top. The sign of handDays matters only to useHandCard; here any value but 0 selects the hand
// card state.
void StockListView::expireView(int handDays) {
    system = &StockSystem::sharedSystem();
    handDay = handDays;
    message = SYSTEM_MSG::msgType(_SYS_TEXT_STR_, _SYS_STR_STOCK_PLEASE_CHOSE_);
    selectedId = 0;
    state = handDay != 0 ? HAND_CARD : MARKET;
    scrollPosition = {0, 0};
    _scrollSmooth = {0, 0};
    setEnabled(true);
}

// Null without a market or when no stock has the selected id; the actions test for it before they
// use the result.
StockData* StockListView::selectedStock() const {
    return system != nullptr ? system->getStock(selectedId) : nullptr;
}

// Also vouches for system and `me`, which sell() relies on when it dereferences them.
bool StockListView::canSell() const {
    return system != nullptr && system->me != nullptr && selectedStock() != nullptr &&
           system->me->getOwnedNumWithStockId(selectedId) > 0;
}

// ---- actions ----

void StockListView::selectRow(int stockId) {
    if (system == nullptr || system->getStock(stockId) == nullptr) return;
    // A second tap on the marked row opens its information. This returns before the click below
    // because info() plays its own. In the holdings table a repeated tap just selects the row
    // again.
    if (stockId == selectedId && state != HOLDINGS) {
        info();
        return;
    }
    playSound(kClick);
    selectedId = stockId;
}

// Reached from the market alone, so a hand card cannot be left half used by switching to the
// table.
void StockListView::showHoldings() {
    if (state != MARKET) return;
    playSound(kClick);
    state = HOLDINGS;
}

void StockListView::buy() {
    playSound(kClick);
    StockData* stock = selectedStock();
    if (state != MARKET || stock == nullptr || system->me == nullptr) return;
    // An exact comparison: only a rate equal to the limit is refused, and one just below it still
    // opens the trade screen. The click has sounded by then, so a refusal is heard as well.
    if (stock->rate == static_cast<float>(StockData::CHANGE_LIMIT)) {
        showDialog(SYSTEM_MSG::msgType(_SYS_TEXT_STR_, _SYS_STR_STOCK_LIMIT_BUY_));
        return;
    }
    TradeView::create(*system->me, *stock, true);
}

void StockListView::sell() {
    playSound(kClick);
    StockData* stock = selectedStock();
    if (state != MARKET || stock == nullptr || !canSell()) return;
    // The mirror of the test in buy(): a stock at the lower limit cannot be sold, while one at the
    // upper limit can.
    if (stock->rate == -static_cast<float>(StockData::CHANGE_LIMIT)) {
        showDialog(SYSTEM_MSG::msgType(_SYS_TEXT_STR_, _SYS_STR_STOCK_LIMIT_SELL));
        return;
    }
    TradeView::create(*system->me, *stock, false);
}

// Plays the card on the selected stock and leaves the list. A handDay of -3 calls setBlack and 3
// calls setRed. The view closes even if no stock could be found, in which case no message is
// posted.
void StockListView::useHandCard() {
    if (state != HAND_CARD) return;
    playSound(kClick);
    DialogPlay* play = DialogPlay::play;
    if (play != nullptr) play->setHappendEvent(_EVENT_NON_);
    if (StockData* stock = selectedStock()) {
        if (handDay <= 0)
            stock->setBlack();
        else
            stock->setRed();
        // The message is chosen from the stock's own strongHand after the call above, not from
        // handDay, so it reports the state the stock ended up in.
        const int entry =
            stock->strongHand <= 0 ? _SYS_STR_STOCK_USEBLACK_ : _SYS_STR_STOCK_USERED_;
        Char* seat = play != nullptr ? play->getCurrChar() : nullptr;
        if (play != nullptr)
            play->startSystemBoardEvent(_SYS_TEXT_STR_, entry, seat != nullptr ? seat->_id : 0, -1,
                                        {stock->stockName});
    }
    exitView();
}

// What closing means depends on the state: from the holdings table it only steps back to the
// market, from the market it settles the deposits and leaves, and from the hand card choice it
// leaves without settling, as no trade can start there.
void StockListView::close() {
    playSound(kClick);
    if (state == HOLDINGS) {
        state = MARKET;
        return;
    }
    DialogPlay* play = DialogPlay::play;
    if (state == MARKET && system != nullptr && play != nullptr) {
        // Covers every account, not only that of `me`. Positions without a seat are passed over.
        // The information board is refreshed after the loop so that it reads the new balances.
        for (const InvestorData& account : system->investors)
            if (Char* seat = play->getIdChar(account.playerId)) seat->bank = account.deposit;
        if (MainInfoView* board = MainInfoView::_MainInfoView) board->updateCharInfo();
    }
    if (play != nullptr) play->setHappendEvent(_EVENT_NON_);
    exitView();
}

// Works in the market and during the hand card choice, so a player can look at a stock before
// using the card on it.
void StockListView::info() {
    if (state == HOLDINGS) return;
    StockData* stock = selectedStock();
    if (stock == nullptr) return;
    playSound(kClick);
    StockInfoView::create(*stock);
}

// Takes the same path as the close button, so the back key settles the deposits too, and in the
// holdings table it returns to the market first.
void StockListView::OnPressKeyBack() {
    close();
}

// Gives the main bar back to the player, then removes the component; the next opening builds a new
// one. Both are skipped when destruction has already been requested.
void StockListView::OnDisable() {
    if (destroyRequested()) return;
    if (MainInfoView* board = MainInfoView::_MainInfoView) board->openUserMainBar();
    destroy();
}

void StockListView::OnDestroy() {
    // Leaves the pointer alone if another instance has taken it over.
    if (_StockListView == this) _StockListView = nullptr;
    BasicView::OnDestroy();
}

// ---- drawing ----

void StockListView::drawView() {
    // The drawing methods below use system without testing it, so this guard stands for all of
    // them.
    if (system == nullptr) return;
    switch (state) {
        case HOLDINGS:
            drawHoldings();
            break;
        case HAND_CARD:
            drawHandCard();
            break;
        default:
            drawMarket();
            break;
    }
}

void StockListView::drawMarket() {
    drawImage(16, 22, "stock_w1");
    // At most one button acts per pass.
    if (Button(266, 78, "stock_btn_1")) {
        showHoldings();
        return;
    }
    // The last argument greys the button out when there is nothing to act on; selling also needs
    // shares in hand.
    if (Button(466, 78, "stock_btn_2", selectedStock() != nullptr)) {
        buy();
        return;
    }
    if (Button(666, 78, "stock_btn_3", canSell())) {
        sell();
        return;
    }
    drawImage(600, 24, "stock_w1_board2");
    if (system->me != nullptr)
        Label(moneyFrame, comma(system->me->deposit), Color::black(), TextAnchor::MiddleRight);
    drawRows();
    if (Button(840, 10, loadImage("exit", ""))) close();
}

void StockListView::drawHandCard() {
    drawImage(16, 22, "stock_w1");
    // The message is laid out from the rectangle the picture was drawn in, 24 in from either side,
    // so it follows the board's size.
    const Rect board = drawImage(260, 52, loadImage("bank_tx", "bank"));
    Label(Rect{board.x + 24, board.y + 14, board.width - 48, board.height - 36}, message,
          Color::black(), 26, TextAnchor::MiddleCenter);
    drawRows();
    if (Button(840, 10, loadImage("exit", ""))) {
        close();
        return;
    }
    if (Button(660, 80, loadImage("ok", ""))) useHandCard();
}

// Shared by the market and the hand card choice. The row number doubles as the stock id, for the
// holding lookup, the marker and selectRow alike, so the order of system->stocks has to match the
// ids.
void StockListView::drawRows() {
    const int count = static_cast<int>(system->stocks.size());
    BeginScrollView(scrollFrame, {scrollFrame.width, row_height * static_cast<float>(count)},
                    scrollSize);
    const Texture2D tab = loadImage("stock_tab_1");
    // A tap is only noted inside the loop and acted on after EndScrollView, because selectRow can
    // open another view and the scroll area must be closed by then.
    int tapped = -1;
    const InvestorData* me = system->me;
    for (int s = 0; s < count; ++s) {
        const StockData& stock = system->stocks[static_cast<std::size_t>(s)];
        const float y = row_height * static_cast<float>(s);
        if (Button(0, y, tab)) tapped = s;
        const float ty = y + 18;
        const StockState day = stock.getState();
        Label(Rect{8, ty, kNameWidth, rectFrame.height}, stock.stockName, Color::white(),
              nameFontSize(stock.stockName), TextAnchor::MiddleCenter);
        StockLabel(Rect{190, ty, rectFrame.width, rectFrame.height}, stock.formattedPrice(), day);
        StockLabel(Rect{338, ty, rectFrame.width, rectFrame.height}, stock.formattedChange(), day);
        StockLabel(Rect{486, ty, rectFrame.width, rectFrame.height}, comma(stock.amount));
        const Owning* holding = me != nullptr ? me->getOwningWithStockId(s) : nullptr;
        StockLabel(Rect{634, ty, rectFrame.width, rectFrame.height},
                   holding != nullptr ? comma(holding->ownedNum) : std::string("0"));
        const Rect cost{782, ty, rectFrame.width, rectFrame.height};
        if (holding == nullptr) {
            StockLabel(cost, "0");
        } else {
            // Brings the price to the same unit as the average cost before comparing them. A cost
            // below the price is shown as Rise, one above it as Fall; an equal cost or one of 0
            // keeps the plain style.
            const double unit = static_cast<double>(stock.price) / StockData::DIVISOR;
            const double paid = static_cast<double>(holding->averageCost);
            if (paid > 0 && paid < unit)
                StockLabel(cost, holding->formattedCost(), Rise);
            else if (paid > 0 && paid > unit)
                StockLabel(cost, holding->formattedCost(), Fall);
            else
                StockLabel(cost, holding->formattedCost());
        }
    }
    // Drawn after the rows so that it lies over the selected one, and inside the scroll area so
    // that it moves along with it.
    drawImage(0, row_height * static_cast<float>(selectedId), "stock_tab_2");
    EndScrollView();
    if (tapped >= 0) selectRow(tapped);
}

// Draws the table of all seats' holdings under its own screen matrix. The saved matrix is put back
// before any tap is handled, so nothing opened from here inherits the stretch.
void StockListView::drawHoldings() {
    engine::Gui& g = gui();
    const engine::GuiMatrix saved = g.matrix();
    const int w = g.screenWidth();
    const int h = g.screenHeight();
    // Whole-number test for 2:1 or wider: 2160 x 1080 is wide and keeps the current matrix with a
    // shift of -147, while 1920 x 1080 is not and is scaled by 1.5 both ways.
    const bool wide = w > 0 && h > 0 && w >= 2 * h;
    float shift = 0;
    if (wide) {
        shift = kWideShift;
    } else if (w > 0 && h > 0) {
        // The table is laid out for 1280 x 720 and stretched over the whole screen.
        g.setMatrix(engine::GuiMatrix::scaling(static_cast<float>(w) / 1280.0f,
                                               static_cast<float>(h) / 720.0f));
    }

    drawImage(16 + shift, 196, "stock_w3_2");
    // Remembered rather than acted on, since the scroll area and the matrix still have to be
    // closed and restored.
    bool back = Button(0 + shift, 20, "stock_back");
    const std::size_t seats = system->investors.size();
    for (std::size_t i = 0; i < seats; ++i) {
        const InvestorData& account = system->investors[i];
        const float fi = static_cast<float>(i);
        // Picture names count from 1 and player ids from 0, so id 0 uses "player1_1". The third
        // seat's face stands at 202 + 2 * 147 = 496 before the shift.
        drawImage(202 + kFaceStep * fi + shift, 70,
                  loadImage("player" + std::to_string(account.playerId + 1) + "_1", "charface"), 0,
                  0.7f, TextAnchor::UpperLeft);
        Label(Rect{194 + kFaceStep * fi + shift, nameFrame.y, nameFrame.width, nameFrame.height},
              SYSTEM_MSG::msgType(_SYS_TEXT_CHAR_NAME_, account.playerId), Color::white(), 28,
              TextAnchor::MiddleCenter);
    }

    const int count = static_cast<int>(system->stocks.size());
    // The frame ends at 264 + 540 = 804, which is 84 below a layout 720 high. The extra 246 of
    // content lets the last rows scroll up clear of that edge.
    BeginScrollView(Rect{16 + shift, 264, kTableWidth, 540},
                    {kTableWidth, row_height * static_cast<float>(count) + 246},
                    {kTableWidth, row_height});
    const Texture2D tab = loadImage("stock_tab_1_2");
    int tapped = -1;
    for (int s = 0; s < count; ++s) {
        const StockData& stock = system->stocks[static_cast<std::size_t>(s)];
        const float y = row_height * static_cast<float>(s);
        if (Button(0, y, tab)) tapped = s;
        const float ty = y + 15;
        Label(Rect{8, ty, kNameWidth, rectFrame.height}, stock.stockName, Color::white(),
              nameFontSize(stock.stockName), TextAnchor::MiddleCenter);
        // One column per account in turn order, under the face with the same index: the fourth
        // stands at 190 + 3 * 148 = 634.
        for (std::size_t i = 0; i < seats; ++i)
            StockLabel(Rect{190 + kColumnStep * static_cast<float>(i), ty, rectFrame.width,
                            rectFrame.height},
                       comma(system->investors[i].getOwnedNumWithStockId(s)));
        // The amount column begins where a seventh seat's would, 190 + 6 * 148 = 1078, so six
        // seats fit beside it.
        StockLabel(Rect{1078, ty, rectFrame.width, rectFrame.height}, comma(stock.amount));
    }
    drawImage(0, row_height * static_cast<float>(selectedId), "stock_tab_2_2");
    EndScrollView();

    g.setMatrix(saved);
    // In this state selectRow only moves the marker; it does not open the stock's information.
    if (tapped >= 0) selectRow(tapped);
    // Comes last because close() changes the state, which takes the next pass back to the market.
    if (back) close();
}

}  // namespace game
