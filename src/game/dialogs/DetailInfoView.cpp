/*
 * Shows the state of a chosen seat on four tabs: property with the calendar, lands, stocks and
 * lottery. The load methods turn game data into ready-made strings, and the draw methods print
 * those strings, so a change in the game shows up after the next load; the lottery tab alone reads
 * its figures while drawing. Selecting a seat or a tab reloads just the tab in view. Parallel
 * string lists make up the table columns and must stay equal in length.
 */
#include "game/dialogs/DetailInfoView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/data/Enums.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/data/StockSystem.h"
#include "game/dialogs/DialogPlay.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace game {

DetailInfoView* DetailInfoView::_staticView = nullptr;

namespace {
const bool kReset = [] {
    // Lets the runtime null the singleton pointer, after which create builds a new component.
    engine::Runtime::registerStaticReset("dialogs.DetailInfoView",
                                         [] { DetailInfoView::_staticView = nullptr; });
    return true;
}();

GameData* record() {
    // The game data is reached through the root controller and may be null, so callers test the
    // result.
    RootViewController* r = RootViewController::shareDelegate;
    return r != nullptr ? r->gamedata.get() : nullptr;
}

std::string comma(double n) {
    return Game::numberCommaFormat(n);
}

// Shifts the origin of the page contents from the corner of the background picture; the draw
// methods for tabs and pages add their positions to it.
constexpr Vector2 kBoardOffset{35, -25};
}  // namespace

ENGINE_OPS(DetailInfoView) {}

void DetailInfoView::create() {
    (void)kReset;
    if (_staticView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<DetailInfoView>();
    }
    if (_staticView != nullptr) _staticView->expireView();
}

void DetailInfoView::onAwake() {
    _staticView = this;
    image_folder = "info";
    defaultTransition = Transition::Zoom;
}

void DetailInfoView::expireView() {
    const GameData* gd = record();
    const std::vector<int> order = turnOrder();
    selectedIndex = 0;
    // The first seat in turn order is the fallback; the current seat replaces it when there is
    // one. The index moves just if that seat is found in the order.
    selectedPlayerId = order.empty() ? -1 : order.front();
    if (DialogPlay::play != nullptr)
        if (const Char* cur = DialogPlay::play->getCurrChar()) {
            selectedPlayerId = cur->_id;
            for (std::size_t i = 0; i < order.size(); ++i)
                if (order[i] == cur->_id) selectedIndex = static_cast<int>(i);
        }
    // Back to the property tab and the unfiltered land list, which matches the property texts
    // loaded below.
    state = 0;
    estate = 0;
    isHoliday = gd != nullptr && gd->isHoliday();
    loadDateDetail();
    loadPropertyDetail();
    setEnabled(true);
}

std::vector<int> DetailInfoView::turnOrder() const {
    const GameData* gd = record();
    return gd != nullptr ? gd->playTurnIds : std::vector<int>{};
}

Char* DetailInfoView::selectedSeat() const {
    return DialogPlay::play != nullptr ? DialogPlay::play->getIdChar(selectedPlayerId) : nullptr;
}

// ---- Texts -----------------------------------------------------------------------------------

void DetailInfoView::loadDateDetail() {
    const GameData* gd = record();
    if (gd == nullptr) return;
    // A game length of zero or less means there is no countdown. Otherwise it shows the rounds
    // left: 60 in total with 12 played gives 48.
    gametime = gd->gameTime <= 0 ? "---" : comma(gd->gameTime - gd->roundCount);
    std::vector<std::string> parts;
    std::string rest = gd->getGameDateInfo();
    // Splits the date at its slashes: "A/B/C" gives "A/B" for the month line and "C" for the day.
    // A date with fewer parts leaves the missing lines empty.
    for (std::size_t at = rest.find('/'); at != std::string::npos; at = rest.find('/')) {
        parts.push_back(rest.substr(0, at));
        rest = rest.substr(at + 1);
    }
    parts.push_back(rest);
    month = parts.size() > 1 ? parts[0] + "/" + parts[1] : "";
    day = parts.size() > 2 ? parts[2] : "";
    weekday = gd->getWeekdayName();
    holiday = gd->getHolidayName();
}

void DetailInfoView::loadPropertyDetail() {
    // Ten entries are set even without a seat, because drawProperty reads indices 0 to 9 without
    // checking the size.
    propertyInfo.assign(10, "");
    const Char* seat = selectedSeat();
    if (seat == nullptr) return;
    int lands = 0;
    int tallBuilt = 0;
    if (DialogPlay::play != nullptr)
        if (const BackGroundView* board = DialogPlay::play->board())
            for (const BuildData* land : board->searchLandsForOwner(seat->_id)) {
                ++lands;
                // Land of type 1 with no floor yet counts as a land but not as a tall building.
                if (land->buType == 1 && land->buFloor >= 1) ++tallBuilt;
            }
    propertyInfo[0] = comma(seat->money);
    propertyInfo[1] = comma(seat->bank);
    propertyInfo[2] = comma(seat->credit);
    propertyInfo[3] = comma(seat->getTotalStockProperty());
    propertyInfo[4] = comma(seat->getTotalProperty());
    propertyInfo[5] = comma(seat->cardPoint);
    propertyInfo[6] = comma(static_cast<double>(seat->allCards.size()));
    // A deadline of 0 stands for no loan due and shows as dashes.
    propertyInfo[7] = seat->creditDeadline == 0 ? "--" : comma(seat->creditDeadline);
    propertyInfo[8] = comma(lands);
    propertyInfo[9] = comma(tallBuilt);
}

bool DetailInfoView::passesFilter(int landKind, int filter) {
    // Filter 1 hides kind 1 and filter 2 hides kind 0; a kind that is neither passes both. Filter
    // 0 lets everything through.
    if (filter == 1) return landKind != 1;
    if (filter == 2) return landKind != 0;
    return true;
}

void DetailInfoView::loadLandDetail() {
    // Cleared before the early returns, so a seat that cannot be found shows an empty list and not
    // the previous seat's lands.
    landName.clear();
    landBuild.clear();
    landPrice.clear();
    landFee.clear();
    const Char* seat = selectedSeat();
    if (seat == nullptr || DialogPlay::play == nullptr) return;
    const BackGroundView* board = DialogPlay::play->board();
    if (board == nullptr) return;
    for (const BuildData* land : board->searchLandsForOwner(seat->_id)) {
        if (!passesFilter(land->buType, estate)) continue;
        landName.push_back(SYSTEM_MSG::msgType(_SYS_TEXT_LAND_NAME_, land->buLandId));
        // Entry 5 is the text for land without a building. Ordinary land uses its floor, so floor
        // 3 gives entry 2; type 1 uses its building id from 6 up, so id 0 gives entry 6.
        int entry = 5;
        if (land->buFloor > 0)
            entry = land->buType == 1 ? land->buBuildingId + 6 : land->buFloor - 1;
        landBuild.push_back(SYSTEM_MSG::msgType(_SYS_TEXT_BUILD_STATE_, entry));
        landPrice.push_back(comma(land->getTotalWorth()));
        landFee.push_back(comma(land->getLandFee()));
    }
}

std::string DetailInfoView::costText(float averageCost) {
    // Rounding to hundredths comes before the split, so the fraction cannot reach 100: 9.999
    // becomes 10.00 and not 9 with 100 hundredths.
    const double rounded = std::round(static_cast<double>(averageCost) * 100.0) / 100.0;
    std::string whole = comma(std::trunc(rounded));
    // Rounds again because the fraction is inexact in binary; truncating could turn 29 hundredths
    // into 28.
    const long long cents = std::llround(std::fabs(rounded - std::trunc(rounded)) * 100.0);
    const std::string frac = (cents < 10 ? "0" : "") + std::to_string(cents);
    // A zero whole part loses the sign, so it is put back by hand: -0.25 prints as "-0.25".
    if (rounded < 0 && std::trunc(rounded) == 0) whole = "-" + whole;
    return whole + "." + frac;
}

void DetailInfoView::loadStocksDetail() {
    stockName.clear();
    stockPrice.clear();
    stockCost.clear();
    const Char* seat = selectedSeat();
    // The stock list is a pointer that may be null. The columns are already cleared, so the tab is
    // then blank.
    if (seat == nullptr || seat->ownStocks == nullptr) return;
    StockSystem* market = StockSystem::staticSystem.get();
    for (const Owning& o : *seat->ownStocks) {
        // An unknown stock still gets a row, with an empty name, which keeps the three columns in
        // step.
        const StockData* stock = market != nullptr ? market->getStock(o.stockId) : nullptr;
        stockName.push_back(stock != nullptr ? stock->stockName : std::string());
        // This middle column holds the amount owned, whatever the list's name suggests.
        stockPrice.push_back(comma(o.ownedNum));
        stockCost.push_back(costText(o.averageCost));
    }
}

// Tab 3 has nothing to load, since drawLottery reads the game data directly.
void DetailInfoView::reloadTab() {
    if (state == 0) loadPropertyDetail();
    if (state == 1) loadLandDetail();
    if (state == 2) loadStocksDetail();
}

void DetailInfoView::selectSeat(int turnIndex) {
    const std::vector<int> order = turnOrder();
    if (turnIndex < 0 || turnIndex >= static_cast<int>(order.size())) return;
    selectedIndex = turnIndex;
    // Index and id are set together: the index marks the face in the row, the id finds the seat.
    selectedPlayerId = order[static_cast<std::size_t>(turnIndex)];
    reloadTab();
}

void DetailInfoView::selectTab(int tab) {
    if (tab < 0 || tab > 3) return;
    state = tab;
    // Texts are reloaded on each switch, because selectSeat refreshes just the open tab and the
    // others may still describe another seat.
    reloadTab();
}

void DetailInfoView::selectFilter(int filter) {
    if (filter < 0 || filter > 2) return;
    estate = filter;
    // The filter affects the land list alone, so it is reloaded without going through reloadTab.
    loadLandDetail();
}

int DetailInfoView::badgeOf(const Char& seat) {
    // The order of the tests is the priority, as one badge is shown per seat. An attached spirit
    // comes first, even before death; state 3 gives badge 4. A result of 0 means no badge.
    if (const int god = seat.stickState(); god >= 0) return god + 1;
    if (seat.isDead()) return 15;
    if (seat.inHospitalDays() > 0) return 14;
    if (seat.inJailDays() > 0) return 12;
    if (seat.inDisapperDays() > 0) return 13;
    if (seat.isSleeping() || seat.isDreaming()) return 16;
    return 0;
}

// ---- Drawing ---------------------------------------------------------------------------------

void DetailInfoView::InfoLabel(const Rect& rect, const std::string& text) {
    std::size_t chars = 0;  // characters of the UTF-8 text
    // UTF-8 continuation bytes have 10 as their top two bits and are not counted, so a three-byte
    // character counts once.
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
    // Text of 12 characters or more gets the smaller font to fit its cell.
    Label(rect, text, Color::black(), chars > 11 ? 28.0f : 32.0f, TextAnchor::MiddleCenter);
}

void DetailInfoView::drawView() {
    const Rect b = drawImage(0, 0, "info_board");
    if (Button(b.xMax(), b.y, loadImage("exit", ""), TextAnchor::UpperRight)) OnPressKeyBack();
    drawSeats();
    const Vector2 board{b.x + kBoardOffset.x, b.y + kBoardOffset.y};
    // Tabs are handled before the page is chosen, so a tap shows the new page, already loaded, in
    // the same pass.
    drawTabs(board);
    if (state == 0) drawProperty(board);
    if (state == 1) drawLands(board);
    if (state == 2) drawStocks(board);
    if (state == 3) drawLottery(board);
}

void DetailInfoView::drawSeats() {
    const std::vector<int> order = turnOrder();
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Faces are 150 units apart: x is 33, 183, 333 and so on.
        const float x = 33 + 150 * static_cast<float>(i);
        const int id = order[i];
        if (static_cast<int>(i) == selectedIndex) drawImage(x - 5, 16, "info_board1");
        const Texture2D face = loadImage("player" + std::to_string(id + 1) + "_1", "charface");
        // Without a face picture there is no size for the touch area, so that seat cannot be
        // chosen here.
        if (face != nullptr) {
            const Rect r{x, 21, static_cast<float>(face->width()) * 0.7f,
                         static_cast<float>(face->height()) * 0.7f};
            drawImage(r, face);
            // The selected face is not a button, so tapping it does not reload anything.
            if (static_cast<int>(i) != selectedIndex && Button(r)) selectSeat(static_cast<int>(i));
        }
        // The badge is drawn after the face, so it lies on top of it.
        const Char* seat = DialogPlay::play != nullptr ? DialogPlay::play->getIdChar(id) : nullptr;
        if (seat != nullptr)
            if (const int n = badgeOf(*seat); n > 0)
                drawImage(x, 21, "info_npc" + std::to_string(n));
    }
}

void DetailInfoView::drawTabs(Vector2 board) {
    for (int tab = 0; tab < 4; ++tab) {
        const float y = board.y + 178 + 99 * static_cast<float>(tab);
        if (tab == state) {
            drawFrameImage(board.x + 42, y, "info_btn", tab, 4, 2);
            continue;
        }
        // The button sheet has four columns and two rows: frames 0 to 3 are the selected look, 4
        // to 7 the unselected one. Tab 2 uses frame 2 or frame 6.
        const Rect r = drawFrameImage(board.x + 42, y, "info_btn", tab + 4, 4, 2);
        if (Button(r)) {
            playSound("Effect 00002");
            selectTab(tab);
        }
    }
    // Drawn after the loop, so a tab tapped in this pass already gets its own page picture.
    drawImage(board.x + 198, board.y + 178, "info_w" + std::to_string(state + 1) + "_board");
}

void DetailInfoView::drawProperty(Vector2 board) {
    drawImage(board.x + 696, board.y + 194, "info_w1_btn1");
    drawImage(board.x + 712, board.y + 330, "info_w1_btn2");
    // The frames are stored relative to the page, and this moves them to screen positions.
    const auto at = [&](const Rect& r) {
        return Rect{board.x + r.x, board.y + r.y, r.width, r.height};
    };
    Label(at(countDownFrame), gametime, Color::white(), 50, TextAnchor::MiddleCenter);
    const Color ink = isHoliday ? Color{0.85f, 0.1f, 0.1f, 1} : Color::black();
    Label(at(calendarFrame), month, ink, 30, TextAnchor::MiddleCenter);
    Label(at(dateFrame), day, ink, 80, TextAnchor::MiddleCenter);
    Label(at(weekdayFrame), weekday, ink, 30, TextAnchor::MiddleCenter);
    Label(at(holidayFrame), holiday, ink, 26, TextAnchor::MiddleCenter);
    // Two columns of five rows on the page: cash, deposit, loan, stocks, total worth; card
    // points, cards, loan due, lands, tall buildings built. Captions are on the page.
    const int column1[] = {0, 1, 2, 3, 4};
    const int column2[] = {5, 6, 7, 8, 9};
    for (int row = 0; row < 5; ++row) {
        const float y = board.y + 200 + 80 * static_cast<float>(row);
        // Row 2, for example, prints entry 2 on the left and entry 7 on the right.
        Label(Rect{board.x + 342, y, 180, 50}, propertyInfo[static_cast<std::size_t>(column1[row])],
              Color::black(), 30, TextAnchor::MiddleLeft);
        Label(Rect{board.x + 612, y, 80, 50}, propertyInfo[static_cast<std::size_t>(column2[row])],
              Color::black(), 26, TextAnchor::MiddleLeft);
    }
}

void DetailInfoView::drawLands(Vector2 board) {
    const float xs[] = {238, 458, 678};
    for (int f = 0; f < 3; ++f) {
        const Rect r = drawFrameImage(board.x + xs[f], board.y + 180,
                                      f == estate ? "info_w2_btn1" : "info_w2_btn2", f, 3, 1);
        if (f != estate && Button(r)) {
            playSound("Effect 00002");
            selectFilter(f);
        }
    }
    // The list sits in the page's window under its column captions.
    const Rect frame{board.x + 208, board.y + 314, 680, 264};
    const float rows = static_cast<float>(landName.size());
    // Four rows of 66 fill the 264-high window, so shorter lists keep that height and do not
    // scroll; six rows give 396.
    BeginScrollView(frame, {680, std::max(264.0f, 66 * rows)}, {170, 66});
    for (std::size_t i = 0; i < landName.size(); ++i) {
        const float y = 66 * static_cast<float>(i);
        InfoLabel(Rect{0, y, 170, 66}, landName[i]);
        InfoLabel(Rect{170, y, 170, 66}, landBuild[i]);
        InfoLabel(Rect{340, y, 170, 66}, landPrice[i]);
        InfoLabel(Rect{510, y, 170, 66}, landFee[i]);
    }
    EndScrollView();
}

void DetailInfoView::drawStocks(Vector2 board) {
    const Rect frame{board.x + 208, board.y + 248, 680, 330};
    // The content is at least ten rows, 660 units in a 330-high window, so this page scrolls even
    // with few stocks.
    const float rows = static_cast<float>(std::max<std::size_t>(stockName.size(), 10));
    BeginScrollView(frame, {680, 66 * rows}, {226, 66});
    for (std::size_t i = 0; i < stockName.size(); ++i) {
        const float y = 66 * static_cast<float>(i);
        InfoLabel(Rect{0, y, 226, 66}, stockName[i]);
        InfoLabel(Rect{226, y, 226, 66}, stockPrice[i]);
        // The last column is two units wider so that the three add up to the 680 of the frame.
        InfoLabel(Rect{452, y, 228, 66}, stockCost[i]);
    }
    EndScrollView();
}

void DetailInfoView::drawLottery(Vector2 board) {
    const GameData* gd = record();
    const Char* seat = selectedSeat();
    // Shows a pot of 0 when there is no game data.
    Label(Rect{board.x + 588, board.y + 198, 280, 60}, "$" + comma(gd != nullptr ? gd->lottery : 0),
          Color::black(), 40, TextAnchor::MiddleLeft);
    Label(Rect{board.x + 488, board.y + 283, 420, 60}, seat != nullptr ? seat->lotteries : "",
          Color::black(), 34, TextAnchor::MiddleLeft);
}

void DetailInfoView::OnPressKeyBack() {
    playSound("Effect 00003");
    exitView();
}

void DetailInfoView::OnDestroy() {
    // Clears the pointer just when it names this instance, so destroying an old view leaves a
    // newer one registered.
    if (_staticView == this) _staticView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
