/*
 * Runs the dialog that buys or sells one stock. init finds the investor's holding, or adds an
 * empty one, and fixes maxTrade; keypad and slider then change the count through setTrade, which
 * keeps trade and pay in step. Shares and money move only in done. Both done and the back key drop
 * empty holdings before leaving. The investor and stock are kept as pointers, so they must outlive
 * the open dialog.
 */
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/data/Game.h"
#include "game/data/InvestorData.h"
#include "game/data/StockData.h"
#include "game/dialogs/AtmPad.h"
#include "game/dialogs/StockViews.h"

namespace game {

TradeView* TradeView::_TradeView = nullptr;
namespace {
const bool kInstanceReset = [] {
    engine::Runtime::registerStaticReset("dialogs.TradeView",
                                         [] { TradeView::_TradeView = nullptr; });
    return true;
}();

std::string comma(long long n) {
    return Game::numberCommaFormat(static_cast<double>(n));
}

int clampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

}  // namespace

const std::array<Rect, 12> TradeView::numberPadFrames = atmpad::kFrames;

ENGINE_OPS(TradeView) {
    ops.add("done", &TradeView::done);
}

// Deposit 1050 at price 20 gives 52 lots, so 5200 shares; multiplying first would give 5250. The
// result is capped by amount, which need not be a multiple of 100, and a negative amount counts as
// 0.
int TradeView::maxBuyable(int deposit, int price, int amount) {
    if (price <= 0 || deposit <= 0) return 0;
    // Whole hundreds of shares: the division comes first.
    const std::int64_t lots = static_cast<std::int64_t>(deposit) / price;
    return clampToInt(std::min<std::int64_t>(lots * 100, std::max(0, amount)));
}

// The product is taken in 64 bits because 100000 shares at 30000 already pass the range of int.
// The division drops any fraction.
int TradeView::payFor(int shares, int price) {
    return clampToInt(static_cast<std::int64_t>(shares) * price / StockData::DIVISOR);
}

void TradeView::create(InvestorData& investor, StockData& stock, bool buying) {
    if (_TradeView == nullptr) {
        engine::GameObject* object = playObject();
        if (object == nullptr) return;
        object->addComponent<TradeView>();
    }
    if (_TradeView != nullptr) _TradeView->init(investor, stock, buying);
}

void TradeView::onAwake() {
    (void)kInstanceReset;
    image_folder = "stock";
    defaultTransition = Transition::Fly;
    _TradeView = this;
}

// Looks the holding up by index each time, since adding to or erasing from the list can invalidate
// a kept pointer.
Owning* TradeView::owning() const {
    if (investor == nullptr || !investor->owningStocks || owningIndex < 0) return nullptr;
    OwningList& list = *investor->owningStocks;
    return owningIndex < static_cast<int>(list.size())
               ? &list[static_cast<std::size_t>(owningIndex)]
               : nullptr;
}

void TradeView::init(InvestorData& account, StockData& which, bool buying) {
    trade = 0;
    pay = 0;
    investor = &account;
    stock = &which;
    isBuy = buying;
    if (!account.owningStocks) account.owningStocks = std::make_shared<OwningList>();
    OwningList& list = *account.owningStocks;
    owningIndex = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].stockId == which.stockId) {
            owningIndex = static_cast<int>(i);
            break;
        }
    }
    if (owningIndex >= 0) {
        const Owning& held = list[static_cast<std::size_t>(owningIndex)];
        // The cost of the whole holding, 3000 for 200 shares at 15; done adds the purchase to it.
        primeCost = held.averageCost * static_cast<float>(held.ownedNum);
    } else {
        primeCost = 0;
        // A holding of no shares gives done something to add to. It must not outlast the dialog,
        // which is what removeEmptyHolding sees to.
        list.emplace_back(which.stockId, 0, 0.0f);
        owningIndex = static_cast<int>(list.size()) - 1;
    }
    if (isBuy) {
        maxTrade = maxBuyable(account.deposit, which.price, which.amount);
    } else {
        const Owning* held = owning();
        maxTrade = held != nullptr ? std::max(0, held->ownedNum) : 0;
    }
    setEnabled(true);
}

void TradeView::setTrade(int shares) {
    trade = std::clamp(shares, 0, std::max(0, maxTrade));
    pay = stock != nullptr ? payFor(trade, stock->price) : 0;
}

void TradeView::inputPad(int number) {
    playSound("usecard");
    if (number == kKeyClear) {
        setTrade(0);
    } else if (number == kKeyMax) {
        setTrade(maxTrade);
    } else if (number >= 0 && number <= 9) {
        // Digits are appended on the right: 12 and key 5 give 125, or 100 if maxTrade is 100. The
        // 64-bit product and the minimum before the cast keep long input from overflowing.
        const std::int64_t next = static_cast<std::int64_t>(trade) * 10 + number;
        setTrade(static_cast<int>(std::min<std::int64_t>(maxTrade, next)));
    }
}

void TradeView::done() {
    // The limits hold here too, whatever a drawing pass has or has not done.
    setTrade(trade);
    playSound(trade > 0 ? "pay" : "Effect 00003");
    Owning* held = owning();
    if (trade > 0 && held != nullptr && stock != nullptr && investor != nullptr) {
        if (isBuy) {
            stock->amount -= trade;
            stock->total -= trade;
            investor->deposit -= pay;
            held->ownedNum += trade;
            // Computed afresh in double because pay has lost its fraction.
            const double bought =
                static_cast<double>(static_cast<std::int64_t>(trade) * stock->price) /
                StockData::DIVISOR;
            // ownedNum already includes the new shares, as it must: for a first purchase it would
            // otherwise be 0 here. 200 shares that cost 3000 plus 100 for 1800 average 4800 / 300
            // = 16.
            held->averageCost = static_cast<float>((static_cast<double>(primeCost) + bought) /
                                                   static_cast<double>(held->ownedNum));
            primeCost = held->averageCost * static_cast<float>(held->ownedNum);
        } else {
            stock->amount = clampToInt(static_cast<std::int64_t>(stock->amount) + trade);
            stock->total = clampToInt(static_cast<std::int64_t>(stock->total) + trade);
            investor->deposit = clampToInt(static_cast<std::int64_t>(investor->deposit) + pay);
            held->ownedNum -= trade;
            if (held->ownedNum == 0) held->averageCost = 0;
        }
    }
    // Runs also when nothing was traded, to take out the placeholder from init. It comes after the
    // trade because erasing can invalidate held.
    removeEmptyHolding();
    exitView();
}

// Drops every holding without shares, not just this stock's. Positions can shift, so owningIndex
// is reset and owning returns null until the next init.
void TradeView::removeEmptyHolding() {
    if (investor == nullptr || !investor->owningStocks) return;
    OwningList& list = *investor->owningStocks;
    list.erase(
        std::remove_if(list.begin(), list.end(), [](const Owning& o) { return o.ownedNum <= 0; }),
        list.end());
    owningIndex = -1;
}

void TradeView::OnPressKeyBack() {
    playSound("Effect 00003");
    removeEmptyHolding();
    exitView();
}

void TradeView::OnDisable() {
    // Disabling the view also destroys it; the check avoids asking for destruction again when that
    // is already under way.
    if (destroyRequested()) return;
    destroy();
}

void TradeView::OnDestroy() {
    if (_TradeView == this) _TradeView = nullptr;
    BasicView::OnDestroy();
}

void TradeView::drawView() {
    if (stock == nullptr || investor == nullptr) return;
    drawImage(0, 0, "stock_w4");
    if (Button(960, 0, loadImage("btn_ok_s", "playmain"), TextAnchor::UpperRight)) {
        done();
        return;
    }
    ShadowLabel(nameFrame, stock->stockName, TextAnchor::UpperCenter);
    if (!isBuy) {
        drawImage(518, 33, "stock_w5");
        drawImage(70, 266, "stock_w5_1");
        drawImage(64, 488, "stock_w5_2");
    }
    BorderLabel(priceFrame, stock->formattedPrice(), TextAnchor::MiddleLeft, Color::white(),
                Color::black(), 2);
    BorderLabel(amountFrame, comma(stock->amount), TextAnchor::MiddleLeft, Color::white(),
                Color::black(), 2);

    drawImage(atmFrame, loadImage("atm_board", "bank"));
    const Texture2D key = loadImage("atm_btn1", "bank");
    int pressed = -1;
    // Only the key is noted in the loop; inputPad runs once all twelve are drawn. k serves as both
    // key value and frame index.
    for (int k : {7, 8, 9, 4, 5, 6, 1, 2, 3, kKeyClear, 0, kKeyMax}) {
        const Rect& frame = numberPadFrames[static_cast<std::size_t>(k)];
        if (Button(frame, key, true)) pressed = k;
        const std::string text = atmpad::keyText(k);
        Label(frame, text, atmNumberColor, atmpad::keyTextSize(k), TextAnchor::MiddleCenter);
    }
    if (pressed >= 0) inputPad(pressed);
    Label(tradeFrame, comma(trade), atmNumberColor, 60, TextAnchor::MiddleRight);

    // Above 16777216 a float skips whole numbers: a trade of 16777217 goes in as 16777216. The
    // comparison below casts trade the same way, so an unmoved slider leaves it alone.
    const float value = Slider(sliderFrame, static_cast<float>(trade), 0,
                               static_cast<float>(maxTrade), loadImage("s_bar1", "bank"),
                               loadImage("s_bar2", "bank"), loadImage("s_bar3", "bank"));
    // Only a moved slider changes the count: a large count read back through the float
    // would come back rounded.
    if (value != static_cast<float>(trade)) setTrade(static_cast<int>(value));
    setTrade(trade);

    Label(depositFrame, comma(investor->deposit), Color::black(), TextAnchor::MiddleRight);
    Label(Rect{200, 490, 300, 40}, comma(pay), Color::white(), 30, TextAnchor::UpperLeft);
    const Owning* held = owning();
    Label(Rect{200, 534, 300, 40}, comma(held != nullptr ? held->ownedNum : 0), Color::white(), 30,
          TextAnchor::UpperLeft);
}

}  // namespace game
