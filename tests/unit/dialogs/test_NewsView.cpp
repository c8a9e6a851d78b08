// The news item: the draw and its validity, the targets the rankings pick, the texts, and
// what each kind of item does to the table.

#include <algorithm>
#include <map>
#include <set>

#include "FateFixture.h"
#include "game/board/BoardPlay.h"
#include "game/data/Constants.h"
#include "game/data/Enums.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/NewsView.h"

namespace fatedialogtest {
namespace {

using game::NewsView;
using Area = dialogtest::FakePlay::AreaEvent;

// A fixture whose helpers work on a seated board. Some tests ask checkInvalidNews about one item
// directly, others draw many items and look at the ids, and the rest feed doNewsEvent an item and
// read the seats, the jackpot or the fake's records.
class NewsTest : public FateTest {
protected:
    // Opens the dialog, then replaces its draw with the item under test and applies it.
    void apply(const NewsView::NewsEvent& e) {
        // create() makes its own random draw and leaves it waiting to be applied, so the wait is
        // cancelled before the item is replaced. Otherwise the clock could apply an item a second
        // time.
        NewsView::create();
        NewsView& v = *NewsView::delegates();
        v.cancelPending();
        v.newsEventArr = e;
        v.doNewsEvent();
    }
    std::set<int> draws(int n) {
        // A set drops repeats, so n must be large enough for every possible item to turn up at
        // least once.
        std::set<int> seen;
        for (int i = 0; i < n; ++i) seen.insert(NewsView::runNewsEvent().id);
        return seen;
    }
    // The refused list can hold ids other than the one asked about, so the id to look for is
    // passed separately.
    static bool refuses(const NewsView::NewsCheck& c, int id) {
        return std::find(c.refused.begin(), c.refused.end(), id) != c.refused.end();
    }
};

// Twenty draw numbers cover eighteen ids: sixteen ids once and two ids twice, 16 + 4 = 20.
TEST(NewsDraw, SevenAndFourteenAreDrawnTwiceAsOften) {
    std::map<int, int> weight;
    for (int d = 0; d < 20; ++d) ++weight[NewsView::itemOfDraw(d)];
    EXPECT_EQ(weight[7], 2);
    EXPECT_EQ(weight[14], 2);
    for (int id = 0; id < 18; ++id)
        if (id != 7 && id != 14) {
            EXPECT_EQ(weight[id], 1) << id;
        }
}

// The sets are compared whole, so an allowed item that never comes fails as surely as a forbidden
// one that does. Items 2 and 3 stay out because all land counts are equal at zero, and item 4
// because nobody holds stocks.
TEST_F(NewsTest, WithNoLandOwnedOnlyTheTableWideItemsCome) {
    game::Char& a = seat(1);
    game::Char& b = seat(2);
    // Past the thirtieth day, so the day limit cannot be what keeps the land items away.
    gd->roundCount = 40;
    ASSERT_TRUE(a.OnStreet() && b.OnStreet());  // the whirlwind can come
    const std::set<int> seen = draws(2000);
    EXPECT_EQ(seen, (std::set<int>{5, 9, 10, 13, 14, 17}));
}

TEST_F(NewsTest, BeforeTheThirtiethDayOnlyTheUpgradeOfTheLandItemsComes) {
    seat(1);
    seat(2);
    own(0, 1);     // a small land
    own(1, 2, 3);  // a tall one with a building
    // The last day on which the limit still holds; the next test starts at 30.
    gd->roundCount = 29;
    const std::set<int> seen = draws(3000);
    for (const int never : {0, 1, 8, 11, 12, 15, 16}) EXPECT_FALSE(seen.count(never)) << never;
    EXPECT_TRUE(seen.count(7));
    EXPECT_TRUE(seen.count(6));

    const NewsView::NewsCheck up = NewsView::checkInvalidNews(7);
    EXPECT_TRUE(up.refused.empty());
    ASSERT_TRUE(up.hasLand);
    EXPECT_EQ(up.land.x, land(0).buPos.x);  // never the tall land
    // A check made for item 12 also refuses item 0: one check can rule out a whole group.
    EXPECT_TRUE(refuses(NewsView::checkInvalidNews(12), 0));
}

TEST_F(NewsTest, FromTheThirtiethDayRuinNeedsABuilding) {
    seat(1);
    own(0, 1);
    gd->roundCount = 30;
    // One check made for item 0 on a bare land refuses all six items that need a building, yet
    // leaves 12 open.
    const NewsView::NewsCheck bare = NewsView::checkInvalidNews(0);
    for (const int id : {0, 1, 8, 11, 15, 16}) EXPECT_TRUE(refuses(bare, id)) << id;
    EXPECT_FALSE(refuses(bare, 12));
    EXPECT_TRUE(NewsView::checkInvalidNews(12).hasLand);  // the owner may lose a bare land

    // The bare land 0 stays owned, so the check for 16 must pass over it and pick land 2.
    own(2, 1, 2);
    const NewsView::NewsCheck built = NewsView::checkInvalidNews(16);
    EXPECT_TRUE(built.refused.empty());
    ASSERT_TRUE(built.hasLand);
    EXPECT_EQ(built.land.x, land(2).buPos.x);
}

// Seats 1 and 2 tie at two lands each, so the property value decides the leader, while seat 3 is
// last with one land.
TEST_F(NewsTest, TheLandRankingsPickTheLeadersAndTheLast) {
    seat(1);
    seat(2);
    seat(3);
    own(0, 1);
    own(2, 1, 3);  // seat 1: two lands, one of them built up: the richer leader
    own(3, 2);
    own(4, 2);  // seat 2: two bare lands
    own(1, 3);  // seat 3: one land
    // The tie-break rests on this difference; without it the expected leader would prove nothing.
    ASSERT_GT(fake.seats[0]->getTotalBuildProperty(), fake.seats[1]->getTotalBuildProperty());
    EXPECT_EQ(NewsView::checkInvalidNews(2).seats, std::vector<int>{1});
    EXPECT_EQ(NewsView::checkInvalidNews(3).seats, std::vector<int>{3});

    // Equal land counts everywhere: neither item comes.
    for (std::size_t i = 0; i < 5; ++i) own(i, -1);
    // The owners were cleared first, so each of the three seats now holds exactly one land and
    // there is no leader and no last.
    own(0, 1);
    own(3, 2);
    own(4, 3);
    EXPECT_TRUE(refuses(NewsView::checkInvalidNews(2), 2));
    EXPECT_TRUE(refuses(NewsView::checkInvalidNews(3), 3));
}

TEST_F(NewsTest, EveryTargetOfAGainItemGains) {
    game::Char& a = seat(1);
    game::Char& b = seat(2);
    game::Char& c = seat(3);
    a.money = 100;
    b.money = 100;
    c.money = 100;
    gd->govPriceIndex = 2;
    // The item names seats 1 and 2 only. At a price index of 2 each gains 20000, so 100 becomes
    // 20100 and seat 3 keeps its 100.
    apply({2, {}, {1, 2}, {}, false, {}});
    EXPECT_EQ(a.money, 20100);
    EXPECT_EQ(b.money, 20100);
    EXPECT_EQ(c.money, 100);
    // One refresh serves the whole item, not one for each seat paid.
    EXPECT_EQ(fake.moneyRefreshes, 1);
    EXPECT_TRUE(logged("goOnMove"));
}

TEST_F(NewsTest, NobodyHoldingStocksRefusesTheStockItem) {
    seat(1);
    seat(2);
    EXPECT_TRUE(refuses(NewsView::checkInvalidNews(4), 4));
}

TEST_F(NewsTest, LeviesGoIntoTheJackpotFromEveryLivingSeat) {
    game::Char& me = seat(1);
    game::Char& other = seat(2);
    game::Char& dead = seat(3);
    me.money = 1000;
    me.bank = 1010;  // 5 % of 2010 is 100.5: rounded down
    other.money = 300;
    other.bank = 0;
    dead.money = 5000;
    dead.char_state = game::DIED;
    gd->lottery = 7;
    NewsView::create();
    NewsView& v = *NewsView::delegates();
    v.cancelPending();
    // The amounts and the name list are filled in by the draw, so the item is drawn until 5 comes
    // rather than built by hand. The bound keeps a draw that never gives 5 from hanging the test.
    for (int i = 0; i < 500 && v.newsEventArr.id != 5; ++i)
        v.newsEventArr = NewsView::runNewsEvent();
    ASSERT_EQ(v.newsEventArr.id, 5);
    EXPECT_EQ(v.newsEventArr.amounts, (std::vector<std::pair<int, int>>{{1, 100}, {2, 15}}));
    ASSERT_EQ(v.newsEventArr.texts.size(), 1u);
    const std::string& list = v.newsEventArr.texts[0];
    EXPECT_EQ(list.front(), '\n');
    EXPECT_NE(list.find(game::SYSTEM_MSG::msgType(game::_SYS_TEXT_CHAR_NAME_, 2)),
              std::string::npos);
    EXPECT_EQ(list.find(game::SYSTEM_MSG::msgType(game::_SYS_TEXT_CHAR_NAME_, 3)),
              std::string::npos);
    v.doNewsEvent();
    EXPECT_EQ(gd->lottery, 7 + 100 + 15);
    // Only the sum is checked, which leaves open how the levy is split between cash and deposit.
    EXPECT_EQ(me.money + me.bank, 2010 - 100);
    EXPECT_EQ(other.money, 285);
    EXPECT_EQ(dead.money, 5000);
    EXPECT_TRUE(fake.isCheckRound);
    EXPECT_TRUE(logged("goOnMove"));
}

TEST_F(NewsTest, StopsHitWalkersOrDriversAndTheBankBlockHitsEveryone) {
    game::Char& walker = seat(1);
    game::Char& driver = seat(2);
    game::Char& dead = seat(3);
    driver.setStateCount(game::pMOTO, 4);
    dead.char_state = game::DIED;
    apply({9, {}, {}, {}, false, {}});
    EXPECT_EQ(walker.stateCount[game::pSTOP], 2);
    EXPECT_EQ(driver.stateCount[game::pSTOP], 0);
    EXPECT_EQ(dead.stateCount[game::pSTOP], 0);
    // Clears the stop left by item 9, so the zero below shows that item 10 passes walkers by.
    walker.setStateCount(game::pSTOP, 0);
    apply({10, {}, {}, {}, false, {}});
    EXPECT_EQ(walker.stateCount[game::pSTOP], 0);
    EXPECT_EQ(driver.stateCount[game::pSTOP], 2);
    // The length of the block travels as the item's first text: "7" becomes a count of 7.
    apply({13, {"7"}, {}, {}, false, {}});
    EXPECT_EQ(walker.stateCount[game::pBANK_BLOCK], 7);
    EXPECT_EQ(driver.stateCount[game::pBANK_BLOCK], 7);
    EXPECT_EQ(dead.stateCount[game::pBANK_BLOCK], 0);
}

TEST_F(NewsTest, InterestOnDepositsIsWorkedInSixtyFourBitsAndSaturates) {
    game::Char& me = seat(1);
    game::Char& rich = seat(2);
    me.bank = 1234;
    rich.bank = 2000000000;
    NewsView::create();
    NewsView& v = *NewsView::delegates();
    v.cancelPending();
    for (int i = 0; i < 500 && v.newsEventArr.id != 14; ++i)
        v.newsEventArr = NewsView::runNewsEvent();
    ASSERT_EQ(v.newsEventArr.id, 14);
    // The amounts hold the full tenth, rounded down: 1234 gives 123. The cap comes only when the
    // item is applied, as 2000000000 + 200000000 would pass the largest int, 2147483647.
    EXPECT_EQ(v.newsEventArr.amounts, (std::vector<std::pair<int, int>>{{1, 123}, {2, 200000000}}));
    v.doNewsEvent();
    EXPECT_EQ(me.bank, 1357);
    EXPECT_EQ(rich.bank, 2147483647);
}

TEST_F(NewsTest, LandItemsStartTheAreaEffects) {
    seat(1);
    game::BuildData& l = own(2, 1, 3);
    const game::CGPoint cell = l.buPos;
    const std::tuple<int, bool, int, bool> cases[] = {
        // id, upgrade, floors, street
        {7, true, 1, true},   {0, false, 5, true},   {1, false, 5, false}, {12, false, -1, false},
        {15, false, 1, true}, {16, false, 5, false}, {8, false, 1, false},
    };
    for (const auto& [id, upgrade, floor, street] : cases) {
        // The fake keeps adding events, so the list is emptied to leave just the one from this
        // case.
        fake.areaEvents.clear();
        // The item carries only the cell, yet the recorded event must point at the building
        // itself, so applying it has to look the land up.
        apply({id, {}, {}, {}, true, cell});
        ASSERT_EQ(fake.areaEvents.size(), 1u) << id;
        EXPECT_EQ(fake.areaEvents[0], (Area{upgrade, &l, game::_EVENT_NEWS_, id, floor, street}))
            << id;
    }
    EXPECT_FALSE(logged("goOnMove"));  // the area effects resume the walk
}

TEST_F(NewsTest, TheWhirlwindTakesTwoSeatsOnTheRoad) {
    game::Char& a = seat(1);
    game::Char& b = seat(2);
    a.currPos = {1, 2};
    b.currPos = {3, 2};
    // Asked of the board rather than assumed, so the check must agree with it whichever way the
    // cells turn out.
    const bool bothOnRoad = a.OnStreet() && b.OnStreet();
    EXPECT_EQ(refuses(NewsView::checkInvalidNews(17), 17), !bothOnRoad);
    b.char_state = game::DIED;
    EXPECT_TRUE(refuses(NewsView::checkInvalidNews(17), 17));
    // Applying does not repeat the check: the wind starts even though the item was just refused.
    apply({17, {}, {}, {}, false, {}});
    EXPECT_EQ(fake.winds, 1);
}

TEST_F(NewsTest, TheItemShowsTwoPointFourSecondsThenApplies) {
    game::Char& me = seat(1);
    seat(2);
    NewsView::create();
    NewsView& v = *NewsView::delegates();
    const int id = v.newsEventArr.id;
    EXPECT_EQ(me.bufferEvent, id);
    EXPECT_EQ(NewsView::News_ID, id);
    EXPECT_EQ(v.message,
              game::SYSTEM_MSG::msgType(game::_SYS_TEXT_NEWS_EVENT_, id, v.newsEventArr.texts));
    frames(2);
    EXPECT_TRUE(drew("news"));
    // Ids count from 0 and the pictures from 1, so item 0 draws news_1.
    EXPECT_TRUE(drew("news_" + std::to_string(id + 1)));
    // The two steps straddle the limit: still open after 2.3 s, closed once 2.5 s have gone.
    h->advance(2.3);
    EXPECT_TRUE(v.enabled());
    h->advance(0.2);
    EXPECT_FALSE(v.enabled());
}

}  // namespace
}  // namespace fatedialogtest
