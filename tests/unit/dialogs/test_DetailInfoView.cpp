// The detail information panel: the condition badges, the property texts, the land
// filter after a seat change, the stock list's average cost, the tabs by tap and the
// calendar's colours.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogFixture.h"
#include "game/board/BuildData.h"
#include "game/data/Enums.h"
#include "game/data/Owning.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/data/StockSystem.h"
#include "game/dialogs/DetailInfoView.h"

namespace detaildialogtest {

using game::DetailInfoView;

class DetailInfoTest : public dialogtest::DialogTest {
protected:
    // Gives the panel 30 frames after creation, so tests read it once those frames have run. The
    // result comes from the delegate and may be null, which is why callers assert it before use.
    DetailInfoView* open() {
        DetailInfoView::create();
        frames(30);
        return DetailInfoView::delegates();
    }
};

// The rows are a priority list: bankruptcy beats a god, a god beats jail, and sickness or jail
// beats sleep. Rows with two conditions are the ones that pin the order; single-condition rows
// only fix the badge number.
TEST_F(DetailInfoTest, BadgesFollowTheFirstConditionThatHolds) {
    game::Char& s = seat(3);
    struct Case {
        std::vector<int> counters;  // POSSESSION_ID counters running
        bool bankrupt;
        int badge;
    };
    const Case cases[] = {
        {{}, false, 0},                                // awake on the street
        {{game::pGOD_LUCK_S, game::pJAIL}, false, 3},  // a god shows even in jail
        {{game::pGOD_LAND_S}, true, 11},
        {{game::pSLEEP, game::pJAIL}, false, 12},  // asleep in jail: jail
        {{game::pJAIL}, true, 15},                 // bankrupt first
        {{game::pSICK, game::pJAIL}, false, 14},
        {{game::pKIDNAP}, false, 13},
        {{game::pDREAM}, false, 16},
        {{game::pSLEEP}, false, 16},
    };
    for (const Case& c : cases) {
        // One seat serves all the rows, so its counters are wiped first. Otherwise the god counter
        // from the second row would still run in the sleep and jail rows and win there. The state
        // below is written on both branches for the same reason.
        s.stateCount.fill(0);
        for (int k : c.counters) s.stateCount[static_cast<std::size_t>(k)] = 2;
        s.char_state = c.bankrupt ? game::DIED : game::NORMAL;
        EXPECT_EQ(DetailInfoView::badgeOf(s), c.badge) << c.counters.size() << c.bankrupt;
    }
}

TEST_F(DetailInfoTest, OpensOnTheCurrentSeatWithItsPropertyTexts) {
    seat(3);
    game::Char& b = seat(9);
    // The panel picks its starting seat from the current one, so this has to be set before open().
    // Seat 9 was added second, hence index 1 with player id 9 below.
    fake.current = &b;
    b.money = 1234567;
    b.bank = 2000;
    b.credit = 0;
    b.creditDeadline = 0;
    b.cardPoint = 45;
    b.allCards = {1, 2, 3};
    gd->gameTime = -1;
    ASSERT_FALSE(bg->unBuildData.empty());
    // Seat 9 gets one land without a floor. It counts among the lands in entry 8 but not among the
    // built ones in entry 9, so the two figures differ: 1 and 0.
    bg->unBuildData[0]->buOwner = 9;
    bg->unBuildData[0]->buType = 1;  // a tall-building land without floors
    bg->unBuildData[0]->buFloor = 0;
    DetailInfoView* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->selectedIndex, 1);
    EXPECT_EQ(v->selectedPlayerId, 9);
    EXPECT_EQ(v->state, 0);
    EXPECT_EQ(v->gametime, "---") << "no time limit";
    EXPECT_EQ(v->propertyInfo[0], "1,234,567");
    EXPECT_EQ(v->propertyInfo[1], "2,000");
    EXPECT_EQ(v->propertyInfo[5], "45");
    EXPECT_EQ(v->propertyInfo[6], "3");
    EXPECT_EQ(v->propertyInfo[7], "--") << "no loan deadline";
    EXPECT_EQ(v->propertyInfo[8], "1");
    EXPECT_EQ(v->propertyInfo[9], "0") << "a tall land counts as built from its first floor";
    EXPECT_EQ(v->month, "2012/1");
    EXPECT_EQ(v->day, "1");
    EXPECT_TRUE(drew("info_board"));
    EXPECT_TRUE(drew("info_w1_board"));
    EXPECT_TRUE(drew("info_board1"));

    gd->gameTime = 40;
    gd->roundCount = 12;
    // The game fields changed after the panel was opened, so the view is refreshed by hand. The
    // text is the rounds left: 40 - 12 = 28.
    v->expireView();
    EXPECT_EQ(v->gametime, "28");
    b.creditDeadline = 7;
    // Seat 1 is already the selected one; choosing it again is the step after which the new
    // deadline is expected in the texts.
    v->selectSeat(1);
    EXPECT_EQ(v->propertyInfo[7], "7");
}

TEST_F(DetailInfoTest, TheLandFilterAppliesToTheSeatChosenAfter) {
    seat(3);
    seat(9);
    ASSERT_GE(bg->unBuildData.size(), 3u);
    // Seat 3 owns one land; seat 9 owns a small one (type 0, two floors) and a tall one (type 1,
    // building 2, one floor). Each filter therefore gives a different answer for seat 9.
    bg->unBuildData[0]->buOwner = 3;
    bg->unBuildData[1]->buOwner = 9;
    bg->unBuildData[2]->buOwner = 9;
    bg->unBuildData[2]->buType = 1;
    bg->unBuildData[2]->buBuildingId = 2;
    bg->unBuildData[2]->buFloor = 1;
    bg->unBuildData[1]->buType = 0;
    bg->unBuildData[1]->buBuildingId = 0;
    bg->unBuildData[1]->buFloor = 2;
    DetailInfoView* v = open();
    ASSERT_NE(v, nullptr);
    v->selectTab(1);
    EXPECT_EQ(v->landName.size(), 1u);
    // Chosen while the first seat is still shown. The filter has to survive the seat change on the
    // next line; if it were reset, seat 9 would list two lands.
    v->selectFilter(1);  // small lands
    v->selectSeat(1);
    ASSERT_EQ(v->landName.size(), 1u) << "the small land of seat 9 only";
    EXPECT_EQ(v->landBuild[0], game::SYSTEM_MSG::msgType(game::_SYS_TEXT_BUILD_STATE_, 1));
    // No seat is selected again here: a new filter rebuilds the list for the seat already shown.
    // The tall land's text is entry 8, which is its building id 2 plus 6.
    v->selectFilter(2);
    ASSERT_EQ(v->landName.size(), 1u);
    EXPECT_EQ(v->landBuild[0], game::SYSTEM_MSG::msgType(game::_SYS_TEXT_BUILD_STATE_, 8));
    v->selectFilter(0);
    EXPECT_EQ(v->landName.size(), 2u);
    frames(2);
    EXPECT_TRUE(drew("info_w2_board"));
    EXPECT_TRUE(drew("info_w2_btn1"));
    EXPECT_TRUE(drew("info_w2_btn2"));
}

TEST_F(DetailInfoTest, StocksShowSharesAndTheRoundedAverageCost) {
    game::Char& a = seat(3);
    // A reference to the market of the current level, so the names written here are the ones the
    // panel looks up. It needs at least two stocks because the holdings below point at indexes 0
    // and 1.
    game::StockSystem& market = game::StockSystem::generateWithMapId(gd->level);
    market.stocks.resize(2);
    market.stocks[0].stockName = "Acme";
    market.stocks[1].stockName = "Bolt";
    a.ownStocks->push_back(game::Owning(0, 12000, 1234.567f));
    a.ownStocks->push_back(game::Owning(1, 5, 20.0f));
    DetailInfoView* v = open();
    ASSERT_NE(v, nullptr);
    v->selectTab(2);
    ASSERT_EQ(v->stockName.size(), 2u);
    // Share counts are grouped without decimals, while the average cost keeps two: 1234.567
    // becomes 1,234.57 and a whole 20 still shows 20.00.
    EXPECT_EQ(v->stockPrice[0], "12,000");
    EXPECT_EQ(v->stockCost[0], "1,234.57");
    EXPECT_EQ(v->stockCost[1], "20.00");
    EXPECT_EQ(v->stockName[0], "Acme");
    EXPECT_EQ(v->stockName[1], "Bolt");
    // 0.125 is exact in binary, so this is a true tie: it must round up to 0.13, where rounding
    // half to even would give 0.12.
    EXPECT_EQ(DetailInfoView::costText(0.125f), "0.13");
    // Rounding has to come before the thousands are grouped: 999.999 carries over to 1000.00,
    // which gains a digit and so needs a separator.
    EXPECT_EQ(DetailInfoView::costText(999.999f), "1,000.00");
}

TEST_F(DetailInfoTest, TabsChangeByTapAndTheExitCloses) {
    game::Char& a = seat(3);
    a.lotteries = "4,17";
    gd->lottery = 56000;
    DetailInfoView* v = open();
    ASSERT_NE(v, nullptr);
    // The lottery tab: the fourth tab button at (77, 153 + 3 x 99), 150 x 92.
    h->tap(77 + 75, 153 + 3 * 99 + 46);
    frames(3);
    EXPECT_EQ(v->state, 3);
    EXPECT_TRUE(drew("info_w4_board"));
    EXPECT_NE(test::findLabel(drawn(), "$56,000"), nullptr);
    EXPECT_NE(test::findLabel(drawn(), "4,17"), nullptr);
    ASSERT_TRUE(tapImage("exit"));
    frames(30);
    // The view is read through the pointer taken before the exit tap, so closing must disable the
    // panel rather than destroy it within these 30 frames.
    EXPECT_FALSE(v->enabled());
}

}  // namespace detaildialogtest
