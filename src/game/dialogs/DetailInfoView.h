#pragma once
// DetailInfoView: the detail information panel, opened from the information board's info
// button. A row of every seat in turn order with its condition badge, and four tabs for
// the chosen seat: property and the calendar, lands (with a filter), stocks and the
// lottery. It only reads the game; its texts are loaded on opening and on a seat, tab or
// filter change, so an open panel does not follow later changes.

#include <string>
#include <vector>

#include "game/shell/BasicView.h"

namespace game {

class Char;

class DetailInfoView : public BasicView {
    ENGINE_BEHAVIOUR(DetailInfoView, BasicView)

public:
    static DetailInfoView* _staticView;
    static DetailInfoView* delegates() { return _staticView; }
    static void create();
    void expireView();

    void loadDateDetail();
    void loadPropertyDetail();
    void loadLandDetail();
    void loadStocksDetail();
    void selectSeat(int turnIndex);  // a tap on another seat's face
    void selectTab(int tab);
    void selectFilter(int filter);

    // The condition badge of a seat, "info_npc" + n: an attached god 1..11, bankrupt 15,
    // hospital 14, jail 12, saucer 13, asleep or dreaming 16; 0 for none.
    static int badgeOf(const Char& seat);
    // A land passes filter 0 (all), 1 (small lands: kind not 1), 2 (tall: kind not 0).
    static bool passesFilter(int landKind, int filter);
    // An average cost rounded to two decimals, then with thousands separators.
    static std::string costText(float averageCost);

    int selectedIndex = 0;
    int selectedPlayerId = -1;
    int state = 0;   // tab: 0 property, 1 lands, 2 stocks, 3 lottery
    int estate = 0;  // land filter: 0 all, 1 small, 2 tall
    bool isHoliday = false;
    std::string gametime, month, day, weekday, holiday;
    std::vector<std::string> propertyInfo = std::vector<std::string>(10);
    std::vector<std::string> landName, landBuild, landPrice, landFee;
    std::vector<std::string> stockName, stockPrice, stockCost;

    Rect countDownFrame{780, 216, 80, 34};
    Rect calendarFrame{736, 378, 142, 34};
    Rect dateFrame{754, 420, 110, 80};
    Rect weekdayFrame{736, 500, 142, 34};
    Rect holidayFrame{732, 540, 188, 34};

protected:
    void onAwake() override;
    void drawView() override;
    void OnPressKeyBack() override;
    void OnDestroy() override;

private:
    Char* selectedSeat() const;
    std::vector<int> turnOrder() const;
    void reloadTab();
    void InfoLabel(const Rect& rect, const std::string& text);
    void drawSeats();
    void drawTabs(Vector2 board);
    void drawProperty(Vector2 board);
    void drawLands(Vector2 board);
    void drawStocks(Vector2 board);
    void drawLottery(Vector2 board);
};

}  // namespace game
