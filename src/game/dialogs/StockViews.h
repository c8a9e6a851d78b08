#pragma once
// The stock screens: the market list (with the table of every seat's holdings and the
// choice of a stock for the red or black hand card), the trade screen with its slider and
// number pad, and a stock's information with its price chart.
//
// The list opens through StockListView::intoStockView(mode): it builds the investor
// accounts (one per seat in turn order, a copy of the seat's deposit and the seat's own
// holdings list) and hands them to the market. Trades change the stocks and the seats'
// holdings at once and the accounts' deposits only; closing the list from the market state
// writes the deposits back to the seats.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/dialogs/AtmPad.h"
#include "game/shell/BasicView.h"

namespace engine {
struct Image;
}

namespace game {

class InvestorData;
class Owning;
class StockData;
class StockSystem;

class StockListView : public BasicView {
    ENGINE_BEHAVIOUR(StockListView, BasicView)

public:
    enum State : int { MARKET = 0, HOLDINGS = 1, HAND_CARD = 2 };
    static constexpr int kRedHandDays = 3;
    static constexpr int kBlackHandDays = -3;

    static StockListView* _StockListView;
    static StockListView* delegates() { return _StockListView; }
    // The accounts of every seat of the game in turn order, then the list: the red hand's
    // choice for "choseRed", the black hand's for "choseBlack", the market for anything else.
    static void intoStockView(const std::string& mode);
    static int handDaysFor(const std::string& mode);  // 3, -3 or 0
    static void create(int handDays);
    void expireView(int handDays);

    void selectRow(int stockId);  // a tap on a row: selects it, or on the selected row opens
    void showHoldings();          // state 1
    void buy();                   // the trade screen for buying, unless at the up limit
    void sell();                  // the trade screen for selling, unless at the down limit
    void useHandCard();           // state 2's "ok": the hand on the selected stock
    void close();                 // the close button and the back key, by state
    void info();                  // the selected stock's information (not in state 1)
    bool canSell() const;         // `me` holds shares of the selected stock
    StockData* selectedStock() const;

    StockSystem* system = nullptr;
    int handDay = 0;
    int state = MARKET;
    int selectedId = 0;
    std::string message;
    static constexpr float row_height = 82;
    Rect scrollFrame{16, 268, 950, 368};
    Vector2 scrollSize{950, 94};
    Rect rectFrame{190, 0, 136, 46};
    Rect moneyFrame{600, 24, 218, 46};
    Rect nameFrame{120, 204, 160, 50};

protected:
    void onAwake() override;
    void drawView() override;
    void OnPressKeyBack() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void drawMarket();
    void drawHandCard();
    void drawRows();
    void drawHoldings();
    void leave();
};

class TradeView : public BasicView {
    ENGINE_BEHAVIOUR(TradeView, BasicView)

public:
    static constexpr int kKeyClear = atmpad::kKeyClear;
    static constexpr int kKeyMax = atmpad::kKeyMax;

    static TradeView* _TradeView;
    static TradeView* delegates() { return _TradeView; }
    static void create(InvestorData& investor, StockData& stock, bool isBuy);
    void init(InvestorData& investor, StockData& stock, bool isBuy);
    void inputPad(int number);  // a key of the pad
    void setTrade(int shares);  // within 0 .. maxTrade; pay follows
    void done();                // OK: the trade, then the screen closes

    // The most shares the deposit buys at the price, in whole hundreds, and within what is
    // on offer; 0 for a price of 0 or less.
    static int maxBuyable(int deposit, int price, int amount);
    // What `shares` cost at `price` hundredths, in whole units, held within an int.
    static int payFor(int shares, int price);

    InvestorData* investor = nullptr;
    StockData* stock = nullptr;
    bool isBuy = true;
    int owningIndex = -1;  // the holding in the account's list (the list may move its items)
    float primeCost = 0;
    int trade = 0;
    int maxTrade = 0;
    int pay = 0;
    Rect nameFrame{72, 68, 400, 42};
    Rect priceFrame{208, 134, 200, 50};
    Rect amountFrame{208, 190, 200, 50};
    Rect tradeFrame{160, 280, 250, 50};
    Rect sliderFrame{68, 350, 356, 64};
    Rect depositFrame{144, 428, 224, 50};
    Rect atmFrame{458, 138, 448, 458};
    Color atmNumberColor{0, 0.3f, 0.5f, 1};
    static const std::array<Rect, 12> numberPadFrames;  // by key number

    Owning* owning() const;

protected:
    void onAwake() override;
    void drawView() override;
    void OnPressKeyBack() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void removeEmptyHolding();
};

class StockInfoView : public BasicView {
    ENGINE_BEHAVIOUR(StockInfoView, BasicView)

public:
    static constexpr int kChartWidth = 530;
    static constexpr int kChartHeight = 350;

    static StockInfoView* _StockInfoView;
    static StockInfoView* delegates() { return _StockInfoView; }
    static void create(StockData& stock);
    void init(StockData& stock);

    void initChart();  // the range, the steps, the curve and the label places
    void drawChart();  // the curve into the canvas, then a new texture of it
    // A 3-pixel segment from a to b in canvas pixels (y up from the bottom); pixels outside
    // the canvas are left out.
    void drawStockLine(Vector2 a, Vector2 b);
    void setPixel(int x, int y);                // y up from the bottom; ignored outside the canvas
    std::uint32_t pixelAt(int x, int y) const;  // 0xRRGGBBAA, y up; 0 outside

    static int text_width;
    static int text_height;
    static Rect chartFrame;
    static std::shared_ptr<engine::Image> canvas;  // made on the first opening and kept

    StockData* stock = nullptr;
    int ownNum = 0;
    int stockState = 0;
    std::vector<int> prices;
    int highPos = 0, lowPos = 0, highPrice = 0, lowPrice = 0;
    float top = 0, bottom = 0;
    float dx = 0, dy = 0;
    float unitWidth = 1;
    Color chartLineColor{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    Vector2 posA, posB;
    Texture2D chartTexture;  // the canvas as drawn on this opening

protected:
    void onAwake() override;
    void drawView() override;
    void OnPressKeyBack() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace game
