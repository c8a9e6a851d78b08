// The computer player's land decisions on the loop board: the land offer, the tall
// building's kind, the development centre, the auction bid and the card aimed at a cell.
// Lands of the board: (2,1) small (cell (2,2)), (3,1) tall (cell (3,2)), (6,1) and (7,1) a
// street of two, (0,4).

#include "AiFixtures.h"
#include "game/board/BuildData.h"
#include "game/data/Constants.h"

using game::BuildData;
using game::Char;

namespace aitest {
namespace {

using boardtest::PlayCall;

// Puts a computer seat on the loop board, calls one of its AI routines and checks what it leaves
// behind: the land's owner, floor and kind, the seat's cash and hand, and the calls and lines
// recorded by the play and host fakes. Land offers are found from the seat's currPos, while the
// routines for a chosen land work from bg.selectPoint, so a test sets one or the other first.
// Where an answer is random, drawsWhere sets the logic stream to draws that fit a condition. How
// the turn continues shows in a pending goOnMove or a recorded waitBoard.
class AiLandTest : public AiTest {
protected:
    BuildData& land(int x, int y) { return *bg.getBuildData(x, y); }
    std::vector<PlayCall> waitBoards() { return play.named("waitBoard"); }
};

// What is left after paying must be strictly above the reserve. With 100000 to start, 5 % is 5000,
// and index 3 makes it 15000, so 15000 left refuses and 15001 buys. With 200000, 5 % is 10000 and
// the cap of 7000 applies.
TEST_F(AiLandTest, AnUnownedLandIsBoughtOnlyAboveTheReserve) {
    struct Case {
        int defaultMoney, index, left;
        bool bought;
    };
    // The reserve is min(7000, 5 % of the starting money) x the price index.
    for (const Case c :
         {Case{100000, 3, 15000, false}, Case{100000, 3, 15001, true}, Case{200000, 1, 7000, false},
          Case{200000, 1, 7001, true}, Case{100000, 1, 5000, false}, Case{100000, 1, 5001, true}}) {
        // A case that bought leaves the land with seat 3, so it is freed again for the next one.
        land(2, 1).buOwner = -1;
        gd.defaultMoney = c.defaultMoney;
        gd.govPriceIndex = c.index;
        // The seat is created on the first pass only; later passes reuse it.
        Char& s = host.seats.empty() ? seat(3) : *host.seats[0];
        s.currPos = at(2, 2);
        // Read after the price index is set, so the cost is the one this case will be charged.
        const int cost = land(2, 1).getUpgradePay();
        // Cash and deposit together come to cost + left. For 15001 the cash after paying is only
        // 13001, so the purchase goes through only if the deposit counts towards the reserve.
        s.money = cost + c.left - 2000;
        s.bank = 2000;  // the deposit counts
        s.AI_checkForBuyLand();
        EXPECT_EQ(land(2, 1).buOwner == 3, c.bought) << c.defaultMoney << " " << c.left;
        if (c.bought) {
            // The price comes wholly out of cash.
            EXPECT_EQ(s.money, c.left - 2000);
        }
        // Drops a queued goOnMove so that it can't carry over into the next case.
        bg.cancelPending();
    }
}

TEST_F(AiLandTest, APurchaseRaisesTheLandPlaysPayAndWalksOnLater) {
    Char& s = seat(3);
    s.currPos = at(2, 2);
    land(2, 1).upgradeLand(3);  // its own bare land
    s.money = 50000;
    s.AI_checkForBuyLand();
    EXPECT_EQ(land(2, 1).buFloor, 1);
    // The seat stands on the road cell (2,2), but selectPoint must end up on the land itself.
    EXPECT_EQ(bg.getBuildData(bg.selectPoint), &land(2, 1));
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"pay"}));
    EXPECT_EQ(play.named("waitForUpdateLandImage"),
              (std::vector<PlayCall>{{"waitForUpdateLandImage", {"0.175"}}}));
    // Without an announcement the walk is only queued here, not yet carried out.
    EXPECT_TRUE(bg.isPending("goOnMove"));
    EXPECT_TRUE(waitBoards().empty());
}

TEST_F(AiLandTest, TheFifthFloorIsAnnounced) {
    Char& s = seat(3);
    s.currPos = at(2, 2);
    land(2, 1).upgradeLand(3);
    // Called without a seat, upgradeLand adds one floor, so the land stands at 4 and the offer
    // below makes it 5.
    for (int i = 0; i < 4; ++i) land(2, 1).upgradeLand();
    s.money = 50000;
    s.AI_checkForBuyLand();
    EXPECT_EQ(land(2, 1).buFloor, 5);
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"pay", "Effect 00075"}));
    EXPECT_EQ(waitBoards(),
              (std::vector<PlayCall>{
                  {"waitBoard",
                   {"0.35", std::to_string(game::_SYS_TEXT_FULL_BUILD_WORD_), "300", "3", "-1"}}}));
    // The board takes the place of the queued walk; having both would continue the turn twice.
    EXPECT_FALSE(bg.isPending("goOnMove"));

    // A full land is no offer: the walk goes on.
    s.money = 50000;
    s.AI_checkForBuyLand();
    // Still the two sounds of the first call, so nothing was paid this time.
    EXPECT_EQ(host.sounds.size(), 2u);
    EXPECT_TRUE(bg.isPending("goOnMove"));
}

// Cash alone must cover the price: one short refuses, even with a million in the bank. The unlucky
// god is present because its refusal needs a draw, which shows that the cash check comes first.
TEST_F(AiLandTest, TooLittleCashRefusesWithoutADraw) {
    Char& s = seat(3);
    s.currPos = at(2, 2);
    s.setStateCount(game::pGOD_UNLUCK_L, 3);
    s.money = land(2, 1).getUpgradePay() - 1;
    s.bank = 1000000;
    // A copy of the stream, to compare with its state after the call.
    engine::RandomStream before = logic();
    s.AI_checkForBuyLand();
    EXPECT_EQ(land(2, 1).buOwner, -1);
    EXPECT_TRUE(drewNothingSince(before));
    EXPECT_TRUE(bg.isPending("goOnMove"));
}

// A draw of 30 to 99 refuses, which is 70 values in 100; 0 to 29 lets the purchase through.
TEST_F(AiLandTest, TheUnluckyGodRefusesSevenDrawsInTen) {
    for (const bool refused : {true, false}) {
        Char& s = host.seats.empty() ? seat(3) : *host.seats[0];
        s.currPos = at(2, 2);
        s.setStateCount(game::pGOD_UNLUCK_L, 3);
        land(2, 1).buOwner = -1;
        s.money = 1000000;
        play.calls.clear();
        // Picks a stream whose next draw falls on the wanted side, so both outcomes are tested
        // without relying on chance.
        drawsWhere([&](engine::RandomStream& r) { return (r.belowInt(100) >= 30) == refused; });
        s.AI_checkForBuyLand();
        EXPECT_EQ(land(2, 1).buOwner == 3, !refused);
        if (refused) {
            EXPECT_TRUE(waitBoards().empty());
        } else {
            // The god always acts on a land its seat bought.
            EXPECT_EQ(waitBoards(),
                      (std::vector<PlayCall>{
                          {"waitBoard",
                           {"0.35", std::to_string(game::_SYS_TEXT_GOD_), "7", "-1", "-1"}}}));
        }
        bg.cancelPending();
    }
}

// The seat could easily pay, yet the floor stays 0. What varies is whether the god acts: if so,
// one board is shown and no walk is queued; if not, the walk is queued at once.
TEST_F(AiLandTest, TheDevilNeverBuildsOnItsOwnBareLandButMayAct) {
    for (const bool works : {false, true}) {
        Char& s = host.seats.empty() ? seat(3) : *host.seats[0];
        s.currPos = at(2, 2);
        s.setStateCount(game::pGOD_DEVIEL_S, 3);
        // Freed first, so that upgradeLand(3) takes an unowned land on both passes and leaves it
        // bare.
        land(2, 1).buOwner = -1;
        land(2, 1).upgradeLand(3);
        s.money = 1000000;
        // Sets the fake's answer to whether the god does its work.
        play.godWorks = works;
        play.calls.clear();
        s.AI_checkForBuyLand();
        EXPECT_EQ(land(2, 1).buFloor, 0);
        EXPECT_EQ(waitBoards().size(), works ? 1u : 0u);
        EXPECT_EQ(bg.isPending("goOnMove"), !works);
        bg.cancelPending();
    }
}

TEST_F(AiLandTest, ABareTallLandTakesAPreferredKindTheCashStrictlyCovers) {
    Char& s = seat(9);  // weights: mall 40, hotel 60, nothing else
    s.currPos = at(3, 2);
    land(3, 1).upgradeLand(9);
    const int kindBefore = land(3, 1).buBuildingId;
    // Since the kinds cost the same at floor 1, this one price is the limit whichever kind is
    // drawn. Cash equal to it must refuse.
    s.money = land(3, 1).getBuyPay(game::BUILD_MALL, 1);  // every kind costs this at floor 1
    s.AI_checkForBuyLand();
    EXPECT_EQ(land(3, 1).buFloor, 0);
    EXPECT_EQ(land(3, 1).buBuildingId, kindBefore);

    s.money += 1;
    s.AI_checkForBuyLand();
    EXPECT_EQ(land(3, 1).buFloor, 1);
    EXPECT_TRUE(land(3, 1).buBuildingId == game::BUILD_MALL ||
                land(3, 1).buBuildingId == game::BUILD_HOTEL);
}

TEST_F(AiLandTest, PriorityListsOnlyWeightedKindsWithoutRepeats) {
    Char& s = seat(9);
    for (int i = 0; i < 50; ++i) {
        const auto p = s.checkTallBuildPriorty();
        std::vector<int> kinds(p.begin(), p.end());
        // The order of the list is drawn, so it is sorted before comparing. Five slots hold the
        // two weighted kinds, 3 and 4, once each, and -1 fills the other three.
        std::sort(kinds.begin(), kinds.end());
        EXPECT_EQ(kinds, (std::vector<int>{-1, -1, -1, 3, 4}));
    }
}

TEST_F(AiLandTest, TheDevelopmentCentreResearchesAKindBelowItsFloors) {
    Char& s = seat(3);
    BuildData& centre = land(3, 1);
    centre.upgradeLand(3);
    centre.buBuildingId = game::BUILD_DEVELOP;
    centre.upgradeLand();
    centre.upgradeLand();
    centre.upgradeLand();  // floor 3: research kinds 0 to 2
    bg.selectPoint = at(3, 1);
    // Counts how often each of the three kinds is chosen, to show that none is left out.
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 60; ++i) {
        // A research already running would make the routine change nothing, so it is cleared
        // before each pass.
        centre.buDevelopId = -1;
        host.lines.clear();
        s.AI_checkForDevelopCenter();
        ASSERT_GE(centre.buDevelopId, 0);
        ASSERT_LT(centre.buDevelopId, 3);
        ++seen[static_cast<std::size_t>(centre.buDevelopId)];
        ASSERT_EQ(host.lines.size(), 1u);
        EXPECT_EQ(host.lines[0].entry, game::_SYS_STR_BUILD_DEVELOP_ING_);
        EXPECT_EQ(host.lines[0].speaker, 3);
        ASSERT_EQ(host.lines[0].values.size(), 2u);
        EXPECT_EQ(host.lines[0].values[1], std::to_string(centre.buDevelopRound));
    }
    for (int n : seen) EXPECT_GT(n, 0);

    // Research running: the turn goes on, nothing changes.
    host.lines.clear();
    centre.buDevelopId = 1;
    s.AI_checkForDevelopCenter();
    EXPECT_EQ(centre.buDevelopId, 1);
    EXPECT_TRUE(host.lines.empty());
    // The calls were not cleared during the loop, so a count of one also shows that starting a
    // research does not make this call.
    EXPECT_EQ(play.named("conti_go_state_check").size(), 1u);
}

TEST_F(AiLandTest, TheChangeCardSetsTheFirstPreferredKindOnItsOwnLandAndAParkElsewhere) {
    Char& s = seat(9);
    // Seat 4 must exist, as it becomes the land's owner further down.
    seat(4);
    bg.selectPoint = at(3, 1);
    land(3, 1).upgradeLand(9);
    land(3, 1).upgradeLand();
    // This event id marks the change as coming from the card; the god's help test uses -1 instead.
    s.cardEventId = game::_CARD_CHANGE_BUILD_;
    s.allCards = {game::_CARD_CHANGE_BUILD_};
    s.AI_checkForChangeTallBuild();
    EXPECT_TRUE(land(3, 1).buBuildingId == game::BUILD_MALL ||
                land(3, 1).buBuildingId == game::BUILD_HOTEL);
    EXPECT_TRUE(s.allCards.empty());
    EXPECT_EQ(play.named("waitForUpdateLandImage").size(), 1u);
    EXPECT_EQ(play.named("startThisRound"), (std::vector<PlayCall>{{"startThisRound", {"0.175"}}}));

    // Only the owner changes; the building stays, so the park that follows is due to the rival
    // owner.
    land(3, 1).buOwner = 4;  // a rival's land
    s.allCards = {game::_CARD_CHANGE_BUILD_};
    s.AI_checkForChangeTallBuild();
    EXPECT_EQ(land(3, 1).buBuildingId, game::BUILD_PARK);
}

TEST_F(AiLandTest, AGodsHelpClearsTheGodWorkAndSpeaksItsMood) {
    Char& s = seat(3);
    bg.selectPoint = at(3, 1);
    land(3, 1).upgradeLand(4);  // not its own: a park
    s.cardEventId = -1;
    s.AI_checkForChangeTallBuild();
    EXPECT_EQ(land(3, 1).buBuildingId, game::BUILD_PARK);
    // The land was bare, so the change to a park also gives it its first floor.
    EXPECT_EQ(land(3, 1).buFloor, 1);
    EXPECT_EQ(host.npcCleared, 1);
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0].family, game::_SYS_TEXT_EVENT_WORD_);
    EXPECT_EQ(host.lines[0].entry, 2 + 300);  // the fake's "godhelp" mood is 2
}

// ---- the auction ----

TEST_F(AiLandTest, APoorSeatGivesUpOrPassesBeforeAnyDraw) {
    Char& s = seat(3);
    BuildData& l = land(6, 1);
    l.upgradeLand(4);  // worth 3000
    engine::RandomStream before = logic();
    s.money = 1499;
    // Half of 3000 is 1500, so 1499 gives up with -1, while 1500 gets past this check.
    EXPECT_EQ(s.saleAI(100, &l), -1);  // below half the worth
    s.money = 1500;
    // A third of 1500 is 500, below the price of 501, so the seat passes with 0 but does not give
    // up.
    EXPECT_EQ(s.saleAI(501, &l), 0);  // a third of the cash is below the price
    EXPECT_TRUE(drewNothingSince(before));
    EXPECT_EQ(s.saleAI(100, nullptr), 0);
}

TEST_F(AiLandTest, BidsOnARivalsLandByTheDraws) {
    Char& s = seat(3);
    BuildData& l = land(6, 1);
    l.upgradeLand(4);
    // Enough cash that neither the limits for a poor seat nor the cover for a raise can affect the
    // bid.
    s.money = 1000000;
    struct Case {
        int rLo, rHi, secondLo, secondHi, bid;
    };
    for (const Case c : {Case{0, 50, 0, 3, 2}, Case{0, 50, 3, 10, 1}, Case{50, 80, 0, 10, 0},
                         Case{80, 100, 0, 10, -1}}) {
        // Fixes two draws in a row. Below 50 the first one bids, and the second picks 2 (under 3)
        // or 1; from 50 to 79 the seat passes, and from 80 it gives up. There the second draw may
        // be anything.
        drawsWhere([&](engine::RandomStream& r) {
            const int a = r.belowInt(100), b = r.belowInt(10);
            return a >= c.rLo && a < c.rHi && b >= c.secondLo && b < c.secondHi;
        });
        EXPECT_EQ(s.saleAI(100, &l), c.bid) << c.rLo << " " << c.secondLo;
    }
}

TEST_F(AiLandTest, BidsOnItsOwnLandAndOnAWholeStreet) {
    Char& s = seat(3);
    BuildData& a = land(6, 1);
    a.upgradeLand(3);
    s.money = 1000000;
    // Its own land in a street it does not hold whole: 1 or 2 below 75.
    drawsWhere([](engine::RandomStream& r) { return r.belowInt(100) <= 74; });
    const int own = s.saleAI(100, &a);
    EXPECT_TRUE(own == 1 || own == 2);
    drawsWhere([](engine::RandomStream& r) { return r.belowInt(100) >= 80; });
    EXPECT_EQ(s.saleAI(100, &a), -1);

    // The whole street: 2 below 90; one less when the price is above 1.6 x the worth.
    land(7, 1).upgradeLand(3);
    drawsWhere([](engine::RandomStream& r) { return r.belowInt(100) < 90; });
    EXPECT_EQ(s.saleAI(300, &a), 2);
    drawsWhere([](engine::RandomStream& r) { return r.belowInt(100) < 90; });
    // 1.6 times 3000 is 4800, so a price of 4801 is just over the limit and lowers the bid from 2
    // to 1.
    EXPECT_EQ(s.saleAI(3000 * 16 / 10 + 1, &a), 1);
    drawsWhere([](engine::RandomStream& r) { return r.belowInt(100) >= 95; });
    // Even the highest draws only pass here, whereas on part of a street they gave up.
    EXPECT_EQ(s.saleAI(300, &a), 0);
}

TEST_F(AiLandTest, NeverARaiseTheCashCannotCover) {
    Char& s = seat(3);
    // Land (2,1), a street of one, priced 100 a step: worth 400 at floor 3.
    game::PriceTable::Row cheap;
    cheap.values = {100, 100, 100, 100, 100, 100};
    (*game::MAPS_INFO::ID_LAND_COST)[0] = cheap;
    BuildData& l = land(2, 1);
    l.upgradeLand(3);
    l.upgradeLand();
    l.upgradeLand();
    l.upgradeLand();
    // The land and its three floors at 100 each. Checked first, as the cash below is chosen for
    // this worth.
    ASSERT_EQ(l.getTotalWorth(), 400);
    ASSERT_EQ(bg.caculateSequenceLand(l.buPos, -2).length, 1);
    // 300 is above half the worth (200), and its third is 100, not below the price. Both checks
    // for a poor seat are passed, so only the cover for the raise can lower the bid.
    s.money = 300;
    // The wish is 3 (a raise of 1000); 100 + 1000 exceeds 300, 100 + 100 does not.
    EXPECT_EQ(s.saleAI(100, &l), 2);
}

// ---- a card aimed at a cell ----

TEST_F(AiLandTest, TheMonsterCardLeavesTheHandAndStartsItsEventSilently) {
    Char& s = seat(3);
    s.allCards = {game::_CARD_MONSTER_};
    s.cardEventId = game::_CARD_MONSTER_;
    s.AI_doSelectLandEvent();
    EXPECT_TRUE(s.allCards.empty());
    EXPECT_EQ(play.named("startMonsterEvent").size(), 1u);
    // The monster card speaks no line, unlike the road card below.
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(AiLandTest, ARoadCardIsPlacedAndAnnounced) {
    Char& s = seat(3);
    s.cardEventId = game::_CARD_BOMB_;
    bg.selectPoint = at(5, 2);
    s.AI_doSelectLandEvent();
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0].family, game::_SYS_TEXT_USE_CARD_WORD_);
    // The line's entry is the card's id moved up by 300.
    EXPECT_EQ(host.lines[0].entry, game::_CARD_BOMB_ + 300);
    EXPECT_EQ(host.lines[0].speaker, 3);
}

}  // namespace
}  // namespace aitest
