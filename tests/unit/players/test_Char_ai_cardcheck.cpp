// The computer player's card use: the view it judges by, the dispatcher's per-turn rules
// and the checks of the cards, each on the test loop (tests/unit/map/BoardFixtures.h) with
// seats placed by hand.

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "AiFixtures.h"
#include "engine/assets/Json.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/board/NPC.h"
#include "game/data/Owning.h"
#include "game/data/StockSystem.h"
#include "game/map/MapCodes.h"
#include "game/players/Char.h"

using namespace game;
using aitest::AiTest;

namespace {

struct CardCheck : AiTest {
    CardCheck() {
        bg.currentPos = at(4, 3);  // the view holds the top road and most of the loop
    }
    // The seat whose turn it is, at a cell with cash. Seats come before the lands they own:
    // a land's codes take its owner's turn position.
    Char& me(int x, int y, int cash = 100000) {
        Char& s = seat(3);
        place(s, x, y);
        s.money = cash;
        return s;
    }
    Char& other(int id, int x, int y, int cash = 100000) {
        Char& s = seat(id);
        place(s, x, y);
        s.money = cash;
        return s;
    }
    // On a cell, facing the loop's way there.
    void place(Char& s, int x, int y) {
        s.currPos = at(x, y);
        s.direction = bg.map(LAYER_DIRECTION, x, y) - MAP_DIR_ID;
    }
    // The land at the cell owned by `who` with `floors` floors.
    BuildData& own(int x, int y, int who, int floors = 0) {
        BuildData& land = *bg.getBuildData(x, y);
        land.upgradeLand(who);
        for (int i = 0; i < floors; ++i) land.upgradeLand();
        return land;
    }
    NPC& figure(int id, int x, int y) {
        NPC& n = NPC::newNPC(bg, id);
        n.npcPos = at(x, y);
        bg.writeMap(LAYER_BUILDING, x, y, id);
        bg.npcData.push_back(&n);
        return n;
    }
    // Whether the seat announced exactly these cards, and nothing was said otherwise.
    void expectAnnounced(const Char& s, const std::vector<int>& cards) {
        EXPECT_EQ(s.usedCard, cards);
        EXPECT_EQ(host.lines.size(), cards.size());
        for (std::size_t i = 0; i < host.lines.size() && i < cards.size(); ++i) {
            EXPECT_EQ(host.lines[i].family, _SYS_TEXT_CARD_INTRO_);
            EXPECT_EQ(host.lines[i].special, cards[i]);
        }
    }
};

}  // namespace

// ---- the view ----

TEST_F(CardCheck, TheViewIsAFixedRectangleAroundTheFocusCell) {
    struct Case {
        CGPoint focus, cell;
        bool seen;
    };
    const Case cases[] = {
        {at(4, 3), at(2, 2), true},   // near the focus
        {at(4, 3), at(4, 3), true},   // the focus cell itself
        {at(4, 3), at(0, 0), false},  // above the view
        {at(4, 3), at(8, 6), false},  // below it
        {at(4, 3), at(1, 6), false},  // left of it
        {at(4, 3), at(7, 1), true},
        // Centring on the top corner clamps the view at the picture's origin, which
        // brings the cells further down into it.
        {at(0, 0), at(0, 0), true},
        {at(0, 0), at(4, 6), true},
        {at(0, 0), at(8, 6), false},
    };
    for (const Case& c : cases) {
        bg.currentPos = c.focus;
        EXPECT_EQ(Char::inAIView(bg, c.cell), c.seen)
            << c.focus.ToString() << " sees " << c.cell.ToString();
    }
}

// ---- the dispatcher ----

TEST_F(CardCheck, NoCardWithAnEmptyHandOrCardUseClosed) {
    Char& s = me(1, 2);
    s.enableUseCard = true;
    const engine::RandomStream before = logic();
    EXPECT_FALSE(s.checkForUseCard(-1));
    EXPECT_TRUE(drewNothingSince(before));
    s.allCards = {_CARD_TURN_};
    s.enableUseCard = false;
    EXPECT_FALSE(s.checkForUseCard(-1));
    EXPECT_FALSE(s.checkForUseCard(_CARD_TURN_));
    expectAnnounced(s, {});
}

TEST_F(CardCheck, TwoCardsATurnAndNeverOneTwice) {
    // On a board with no lands owned, the turn-around check turns the seat itself.
    Char& s = me(1, 2);
    s.allCards = {_CARD_TURN_, _CARD_TURN_, _CARD_SLEEP_, _CARD_BOMB_};
    other(5, 8, 4);
    EXPECT_TRUE(s.checkForUseCard(_CARD_TURN_));
    EXPECT_EQ(s.bufferEvent, 3);
    EXPECT_FALSE(s.checkForUseCard(_CARD_TURN_));  // a second copy: the repeat rule
    EXPECT_TRUE(s.checkForUseCard(_CARD_SLEEP_));
    EXPECT_FALSE(s.checkForUseCard(_CARD_BOMB_));        // a third card
    EXPECT_FALSE(s.checkForUseCard(_CARD_SAME_MONEY_));  // not in the hand
    expectAnnounced(s, {_CARD_TURN_, _CARD_SLEEP_});
    EXPECT_EQ(s.cardEventId, _CARD_SLEEP_);
}

TEST_F(CardCheck, TheConflictsBetweenCardsOfOneTurn) {
    struct Case {
        std::vector<int> used;
        int card;
        bool refused;
    };
    const Case cases[] = {
        {{_CARD_BARRIER_}, _CARD_TURN_, true},     {{_CARD_ONE_STEP_}, _CARD_TURN_, true},
        {{_CARD_ASSIGN_DICE_}, _CARD_TURN_, true}, {{_CARD_BOMB_}, _CARD_TURN_, false},
        {{_CARD_TAMBRISE_}, _CARD_TURN_, false},   {{_CARD_CAR_}, _CARD_MOTO_, true},
        {{_CARD_MOTO_}, _CARD_CAR_, true},         {{_CARD_LANDMINE_}, _CARD_CLEAN_, true},
        {{_CARD_BARRIER_}, _CARD_CLEAN_, true},    {{_CARD_BOMB_}, _CARD_CLEAN_, true},
        {{_CARD_CLEAN_}, _CARD_LANDMINE_, false},  {{_CARD_ASSIGN_DICE_}, _CARD_TAMBRISE_, false},
    };
    Char& s = me(1, 2);
    gd.roundCount = 21;
    other(5, 8, 4);
    // Ahead of the seat a dog makes the car and motorbike checks pass; a road bomb gives the
    // cleaner its chance; the landmine check finds empty road cells in view.
    figure(805, 3, 2);
    for (const Case& c : cases) {
        s.usedCard = c.used;
        s.allCards = {c.card};
        host.lines.clear();
        const engine::RandomStream before = logic();
        const bool played = s.checkForUseCard(c.card);
        if (c.refused) {
            EXPECT_FALSE(played) << c.card << " after " << c.used[0];
            EXPECT_TRUE(drewNothingSince(before)) << c.card;
            EXPECT_TRUE(host.lines.empty()) << c.card;
        } else {
            EXPECT_TRUE(played) << c.card << " after " << c.used[0];
        }
    }
}

TEST_F(CardCheck, AHandOfCounterCardsPlaysNothingOnItsTurn) {
    Char& s = me(1, 2);
    s.allCards = {
        _CARD_FREE_, _CARD_INSURANCE_, _CARD_REVENGE_, _CARD_IMPUTE_, _CARD_GUILTY_FREE_, 48, 49,
        50};
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(s.checkForUseCard(-1));
    for (const int card : s.allCards) EXPECT_FALSE(s.checkForUseCard(card));
    expectAnnounced(s, {});
}

TEST_F(CardCheck, TheRandomPickFallingOnAPlayedCardEndsCardUse) {
    Char& s = me(1, 2);
    other(5, 8, 4);
    s.allCards = {_CARD_SLEEP_, _CARD_TURN_};
    s.usedCard = {_CARD_SLEEP_};
    drawsWhere([](engine::RandomStream& r) { return r.belowInt(2) == 0; });
    EXPECT_FALSE(s.checkForUseCard(-1));
    EXPECT_EQ(s.usedCard, (std::vector<int>{_CARD_SLEEP_}));
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(CardCheck, ARefusedCardLeavesTheTargetAndTheSelectedCellAsTheyWere) {
    // Each of these checks writes the seat's target or tries cells in the selection while
    // it searches, then refuses here.
    Char& s = me(1, 2, 100);
    Char& o = other(4, 2, 2);
    o.allCards = {1};
    s.allCards.assign(20, 1);  // a full hand: the thief takes nothing
    own(2, 1, 3, 1);
    figure(801, 2, 2);  // a barrier ends the remote dice
    // Something stands on every road cell: no cell is free for a barrier or a bomb.
    for (int y = 0; y < bg.Num1; ++y)
        for (int x = 0; x < bg.Num0; ++x)
            if (isRoadCode(bg.map(LAYER_ROAD, x, y)) && bg.map(LAYER_BUILDING, x, y) <= 0)
                bg.writeMap(LAYER_BUILDING, x, y, 803);
    for (const int card : {_CARD_THIEF_, _CARD_BARRIER_, _CARD_BOMB_, _CARD_ASSIGN_DICE_,
                           _CARD_TAMBRISE_, _CARD_LANDMINE_}) {
        s.bufferEvent = 77;
        bg.selectPoint = at(9, 9);
        EXPECT_FALSE(s.checkCardUse(card)) << card;
        EXPECT_EQ(s.bufferEvent, 77) << card;
        EXPECT_EQ(bg.selectPoint.ToString(), "9,9") << card;
    }
    expectAnnounced(s, {});
}

// ---- land cards at the seat's cell ----

TEST_F(CardCheck, BuyLandNeedsFloorsAndTheWholeWorthInCash) {
    Char& s = me(2, 2);
    other(4, 8, 4);
    BuildData& small = own(2, 1, 4, 1);
    EXPECT_FALSE(s.checkForUse_CARD_BUY_LAND_());  // a 1-floor small land
    small.upgradeLand();                           // 2 floors
    s.money = small.getTotalWorth() - 1;
    EXPECT_FALSE(s.checkForUse_CARD_BUY_LAND_());
    s.money = small.getTotalWorth();  // exactly enough
    EXPECT_TRUE(s.checkForUse_CARD_BUY_LAND_());
    EXPECT_EQ(bg.selectPoint.ToString(), "2,1");
    expectAnnounced(s, {_CARD_BUY_LAND_});
}

TEST_F(CardCheck, SaleAndHypeByTheLandAtTheCell) {
    Char& s = me(2, 2);
    other(4, 8, 4);
    BuildData& small = own(2, 1, 4, 2);
    EXPECT_FALSE(s.checkForUse_CARD_SALE_());  // 2 floors
    small.upgradeLand();
    EXPECT_TRUE(s.checkForUse_CARD_SALE_());
    EXPECT_FALSE(s.checkForUse_CARD_SALE_(_CARD_T_SALE_));  // a small land
    // Hype on a home street: the own floors against everyone else's.
    host.lines.clear();
    s.usedCard.clear();
    BuildData& a1 = own(6, 1, 3, 4);
    BuildData& a2 = *bg.getBuildData(7, 1);
    place(s, 6, 2);
    EXPECT_TRUE(s.checkForUse_CARD_HYPING_());  // own 4, others 0
    own(7, 1, 4, 3);
    EXPECT_TRUE(s.checkForUse_CARD_HYPING_());  // others 3
    a2.upgradeLand();
    EXPECT_FALSE(s.checkForUse_CARD_HYPING_());  // others 4
    EXPECT_EQ(a1.buFloor, 4);
}

// ---- table-wide cards ----

TEST_F(CardCheck, EqualCashComparesWithTheMeanIn64Bits) {
    struct Case {
        int mine, theirs;
        bool use;
    };
    const Case cases[] = {
        {2999, 3001, true},             // mean 3,000
        {2999, 2999, false},            // mean 2,999
        {5000, 95002, true},            // mean 50,001: cash x 10 below it
        {5000, 95000, false},           // mean 50,000
        {-100, 0, true},                // negative cash below the mean
        {INT_MAX, INT_MAX, false},      // cash x 10 would wrap in 32 bits
        {INT_MAX / 9, INT_MAX, false},  // so would this one
    };
    Char& s = me(1, 2);
    Char& o = other(4, 8, 4);
    for (const Case& c : cases) {
        s.money = c.mine;
        o.money = c.theirs;
        s.usedCard.clear();
        EXPECT_EQ(s.checkForUse_CARD_SAME_MONEY_(), c.use) << c.mine << " vs " << c.theirs;
    }
}

TEST_F(CardCheck, SleepAndCard37NeedEveryOtherSeatOnTheStreet) {
    Char& s = me(1, 2);
    EXPECT_FALSE(s.checkForUse_CARD_SLEEP_());  // nobody else alive
    Char& a = other(4, 8, 4);
    Char& b = other(5, 8, 5);
    gd.roundCount = 20;
    EXPECT_FALSE(s.checkForUse_CARD_GELVOTH_());
    gd.roundCount = 21;
    a.setStateCount(pDREAM, 1);
    EXPECT_TRUE(s.checkForUse_CARD_GELVOTH_());  // dreaming one more turn
    EXPECT_FALSE(s.checkForUse_CARD_SLEEP_());
    a.zeroStateCount(pDREAM);
    b.setStateCount(pJAIL, 3);
    EXPECT_FALSE(s.checkForUse_CARD_GELVOTH_());
    EXPECT_FALSE(s.checkForUse_CARD_SLEEP_());
    b.zeroStateCount(pJAIL);
    EXPECT_TRUE(s.checkForUse_CARD_SLEEP_());
}

TEST_F(CardCheck, RedAndBlackPickTheLargestStake) {
    StockSystem& market = seattest::marketOf(4);
    Char& s = me(1, 2);
    Char& o = other(4, 8, 4);
    EXPECT_FALSE(s.checkForUse_CARD_RED_());
    s.ownStocks->push_back(Owning(0, 100, 10.0f));  // 1,000
    s.ownStocks->push_back(Owning(1, 10, 200.0f));  // 2,000 with fewer shares
    ASSERT_TRUE(s.checkForUse_CARD_RED_());
    EXPECT_EQ(s.bufferEvent, 1);
    EXPECT_GT(market.getStock(1)->strongHand, 0);
    o.ownStocks->push_back(Owning(1, 1000, 50.0f));  // held by the seat too: not a target
    EXPECT_FALSE(s.checkForUse_CARD_BLACK_());
    o.char_state = DIED;  // a bankrupt seat's holdings count
    o.ownStocks->push_back(Owning(3, 5, 10.0f));
    ASSERT_TRUE(s.checkForUse_CARD_BLACK_());
    EXPECT_EQ(s.bufferEvent, 3);
    EXPECT_LT(market.getStock(3)->strongHand, 0);
}

// ---- cards aimed at a seat ----

TEST_F(CardCheck, ThiefStealsFromTheRichestHandOrTheEmptiest) {
    Char& s = me(1, 2);
    Char& a = other(4, 2, 2);
    Char& b = other(5, 3, 2);
    s.allCards = {9, 1, 1};
    a.allCards = {1, 1, 1};
    b.allCards = {1};
    ASSERT_TRUE(s.checkForUse_CARD_THIEF_());
    EXPECT_EQ(s.bufferEvent, 5);  // no hand holds more than the seat's: the fewest cards
    a.allCards.push_back(2);
    s.usedCard.clear();
    ASSERT_TRUE(s.checkForUse_CARD_THIEF_());
    EXPECT_EQ(s.bufferEvent, 4);
    a.allCards.pop_back();
    gd.cardMax = 3;  // the seat's hand is full
    s.usedCard.clear();
    host.lines.clear();
    EXPECT_FALSE(s.checkForUse_CARD_THIEF_());
    EXPECT_EQ(s.bufferEvent, -1);
    EXPECT_TRUE(host.lines.empty());
    place(b, 8, 6);  // off the view: no longer a candidate
    place(a, 8, 6);
    gd.cardMax = 20;
    EXPECT_FALSE(s.checkForUse_CARD_THIEF_());
}

TEST_F(CardCheck, PayFeeAsksTheRichestToBeRichAndInView) {
    Char& s = me(1, 2);
    Char& rich = other(4, 2, 2, 5000);
    other(5, 3, 2, 4000);
    EXPECT_FALSE(s.checkForUse_CARD_PAYFEE_());  // exactly 5,000
    rich.money = 5001;
    EXPECT_TRUE(s.checkForUse_CARD_PAYFEE_());
    EXPECT_EQ(s.bufferEvent, 4);
    place(rich, 8, 6);  // off the view; the poorer one in view is not asked
    s.usedCard.clear();
    EXPECT_FALSE(s.checkForUse_CARD_PAYFEE_());
}

TEST_F(CardCheck, TakeACardJoinsThePendingQueueWithAFullRecord) {
    Char& s = me(1, 2);
    Char& a = other(4, 2, 2);
    a.allCards = {_CARD_BARRIER_, _CARD_ASSIGN_DICE_, 1, 3, 4, 5};
    host.pending = {R"({"event":"landfee","event_id":"0","toCharId":"5"})"};
    std::set<int> offered;
    for (int i = 0; i < 80; ++i) {
        host.pending.resize(1);
        s.usedCard.clear();
        ASSERT_TRUE(s.checkForUse_CARD_T_ROB_CARD_());
        offered.insert(s.bufferEvent);
        ASSERT_EQ(host.pending.size(), 2u);  // the waiting record stays in front
        EXPECT_EQ(host.pending[0], R"({"event":"landfee","event_id":"0","toCharId":"5"})");
        const engine::JsonValue r = engine::JsonValue::parse(host.pending[1]);
        EXPECT_EQ(r.at("event").get<std::string>(), "usecard");
        EXPECT_EQ(r.at("event_id").get<std::string>(), "47");
        EXPECT_EQ(r.at("toCharId").get<std::string>(), "4");
        EXPECT_EQ(r.at("fromCharId").get<std::string>(), "3");
        EXPECT_EQ(r.at("beHitbackCard").get<std::string>(), "-1");
        EXPECT_TRUE(r.contains("beHitbackCardName"));
    }
    // Both preferred cards are always among the six entries; the draw reaches the others.
    EXPECT_TRUE(offered.count(_CARD_BARRIER_) && offered.count(_CARD_ASSIGN_DICE_));
    EXPECT_GT(offered.size(), 2u);
    s.allCards.assign(20, 1);  // a full hand takes nothing
    host.pending.resize(1);
    EXPECT_FALSE(s.checkForUse_CARD_T_ROB_CARD_());
    EXPECT_EQ(host.pending.size(), 1u);
}

// ---- walking cards ----

TEST_F(CardCheck, OneStepSlowsTheRivalPassingTheSeatsStreet) {
    // The street of two (6,1) (7,1) is the seat's; a rival at (5,2) walks over both.
    Char& s = me(1, 6);
    Char& a = other(4, 5, 2);
    Char& b = other(5, 4, 2);
    own(6, 1, 3, 5);
    own(7, 1, 3, 5);  // the same three cells ahead: the same fee
    const int toll = bg.caculateLandFees(at(6, 1)) + bg.caculateLandFees(at(7, 1));
    ASSERT_GE(toll, 6000) << "the fixture's street must be worth slowing for";
    ASSERT_TRUE(s.checkForUse_CARD_ONE_STEP_());
    EXPECT_EQ(s.bufferEvent, 4);  // equal fees: the first seat in turn order
    // The cell (5,2) beside no land is passed over; a rival's own land ahead ends the look.
    own(2, 1, 4);
    place(b, 1, 2);
    s.usedCard.clear();
    host.lines.clear();
    place(a, 1, 2);
    EXPECT_FALSE(s.checkForUse_CARD_ONE_STEP_() && s.bufferEvent != 3);
}

TEST_F(CardCheck, OneStepOnItselfWeighsThePriceAhead) {
    Char& s = me(1, 2);  // ahead: the small land, the tall land's two road cells
    other(4, 8, 6);
    const std::vector<NextStep> ahead = s.checkForNextStep(3, true);
    ASSERT_EQ(ahead.size(), 3u);
    long long price = 0;
    for (const NextStep& c : ahead) price += bg.getBuildData(c.x, c.y)->getUpgradePay();
    s.money = static_cast<int>(price * 3 / 2);
    EXPECT_FALSE(s.checkForUse_CARD_ONE_STEP_());  // price x 1.5 equal to cash
    s.money += 1;
    ASSERT_TRUE(s.checkForUse_CARD_ONE_STEP_());
    EXPECT_EQ(s.bufferEvent, 3);
    figure(802, 3, 2);  // a road bomb ahead
    s.usedCard.clear();
    EXPECT_FALSE(s.checkForUse_CARD_ONE_STEP_());
}

// ---- attacks on lands ----

TEST_F(CardCheck, NuclearSparesTheSeatAndPrefersTheSmallestOwnLoss) {
    Char& s = me(1, 6);
    other(4, 8, 4, 100000);
    Char& poor = other(5, 8, 5, 0);
    poor.money = 9999;
    own(2, 1, 4, 2);  // the rich rival's
    own(6, 1, 5, 2);  // the poor rival's
    own(7, 1, 3, 3);  // the seat's, beside the poor rival's
    host.blast = [](CGPoint cell, int) {
        std::vector<std::string> cells{cell.ToString()};
        if (cell.ToString() == "6,1") cells.push_back("7,1");
        return cells;
    };
    ASSERT_TRUE(s.checkForUse_CARD_NUCLEAR_());
    EXPECT_EQ(bg.selectPoint.ToString(), "2,1");  // no own loss there
    // The poorer rival at 10,000 worth or more is no target.
    host.blast = [](CGPoint cell, int) { return std::vector<std::string>{cell.ToString(), "1,6"}; };
    s.usedCard.clear();
    EXPECT_FALSE(s.checkForUse_CARD_NUCLEAR_());  // the seat's own cell is in every blast
}

TEST_F(CardCheck, MonsterStrikesAmongTheTallestInView) {
    Char& s = me(1, 2);
    other(4, 8, 4);
    own(2, 1, 4, 3);
    EXPECT_FALSE(s.checkForUse_CARD_MONSTER_(_CARD_MONSTER_));  // 3 floors: too low for 7
    ASSERT_TRUE(s.checkForUse_CARD_MONSTER_(_CARD_DESTROY_BUILD_));
    EXPECT_EQ(bg.selectPoint.ToString(), "2,1");
    expectAnnounced(s, {_CARD_DESTROY_BUILD_});
}

// ---- dice ----

TEST_F(CardCheck, RemoteDiceStopsAtABarrierThatCard36Skips) {
    Char& s = me(1, 2);
    other(4, 8, 4);
    own(2, 1, 3, 1);  // the seat's small land one cell ahead
    BuildData& t = own(6, 1, 3, 1);
    (void)t;
    figure(801, 2, 2);
    s.money = 1000000;
    EXPECT_FALSE(s.checkForUse_CARD_ASSIGN_DICE_());
    EXPECT_EQ(s.bufferEvent, -1);
    ASSERT_TRUE(s.checkForUse_CARD_TAMBRISE());
    EXPECT_EQ(s.bufferEvent, 2);  // the barrier's cell skipped: the unowned tall land
    s.setStateCount(pGOD_DEVIEL_S, 3);
    s.usedCard.clear();
    EXPECT_FALSE(s.checkForUse_CARD_TAMBRISE());
}

TEST_F(CardCheck, CleanerPassesOverABarrierBesideNoLand) {
    Char& s = me(1, 2);
    other(4, 8, 4);
    figure(801, 5, 2);  // (5,2) has no land beside it
    figure(802, 6, 2);
    drawsWhere([](engine::RandomStream& r) { return r.belowInt(100) == 49; });
    EXPECT_TRUE(s.checkForUse_CARD_CLEAN_());  // one bomb: 50 %
    drawsWhere([](engine::RandomStream& r) { return r.belowInt(100) == 50; });
    s.usedCard.clear();
    EXPECT_FALSE(s.checkForUse_CARD_CLEAN_());
    // A barrier in front of an unowned land refuses the card whatever lies ahead.
    figure(801, 2, 2);
    drawsWhere([](engine::RandomStream& r) { return r.belowInt(100) == 0; });
    EXPECT_FALSE(s.checkForUse_CARD_CLEAN_());
}

// ---- a whole turn ----

TEST_F(CardCheck, AComputerTurnPlaysTwoCardsAndThrows) {
    Char& s = me(1, 2);
    other(4, 8, 4);
    s.allCards = {_CARD_TURN_, _CARD_SLEEP_, _CARD_FREE_};
    s.go_state = _DO_STAND;
    s.enableUseCard = true;
    // The driver's picks: the turn-around, then the sleep card, then anything.
    drawsWhere([](engine::RandomStream& r) { return r.belowInt(3) == 0 && r.belowInt(3) == 1; });
    s.AI();
    s.AI();
    expectAnnounced(s, {_CARD_TURN_, _CARD_SLEEP_});
    EXPECT_EQ(host.diceStarts, 0);
    s.AI();  // the third call: no card, the dice
    EXPECT_FALSE(s.enableUseCard);
    EXPECT_EQ(s.go_state, _DO_DICE);
    EXPECT_EQ(host.diceStarts, 1);
}

// ---- more checks of seats, walking and figures ----

TEST_F(CardCheck, StopTakesTheLastRivalOnTheSeatsDearStreet) {
    Char& s = me(2, 2);
    Char& rival = other(4, 6, 2);
    own(2, 1, 3, 1);  // the seat's own upgradable home
    own(6, 1, 3, 5);
    own(7, 1, 3, 5);
    ASSERT_GE(bg.caculateLandFees(at(6, 2)), 5000);
    ASSERT_TRUE(s.checkForUse_CARD_STOP_());
    EXPECT_EQ(s.bufferEvent, 4);          // after the seat itself in the list
    rival.setStateCount(pGOD_LUCK_S, 3);  // a god of luck protects it
    s.usedCard.clear();
    ASSERT_TRUE(s.checkForUse_CARD_STOP_());
    EXPECT_EQ(s.bufferEvent, 3);
    rival.zeroStateCount(pGOD_LUCK_S);
    rival.setStateCount(pGOD_POOR_S, 3);  // a poor god does not
    s.usedCard.clear();
    ASSERT_TRUE(s.checkForUse_CARD_STOP_());
    EXPECT_EQ(s.bufferEvent, 4);
}

TEST_F(CardCheck, TurnAroundTheRivalWithFourOwnLandsBehindIt) {
    Char& s = me(1, 6);
    other(4, 7, 2);  // behind it: the top road, right to left
    own(6, 1, 3);
    own(2, 1, 3);
    own(3, 1, 3);  // a tall land: two road cells, two counts
    ASSERT_TRUE(s.checkForUse_CARD_TURN_());
    EXPECT_EQ(s.bufferEvent, 4);
    bg.getBuildData(2, 1)->landLost();  // three lands: the seat turns itself
    s.usedCard.clear();
    ASSERT_TRUE(s.checkForUse_CARD_TURN_());
    EXPECT_EQ(s.bufferEvent, 3);
}

TEST_F(CardCheck, FrameSparesASeatWithALuckGod) {
    Char& s = me(1, 2);
    Char& a = other(4, 2, 2);
    Char& b = other(5, 3, 2);
    own(6, 1, 4);  // the richest in lands
    a.setStateCount(pGOD_LUCK_L, 3);
    ASSERT_TRUE(s.checkForUse_CARD_SETUP_());
    EXPECT_EQ(s.bufferEvent, 5);
    b.setStateCount(pGOD_LUCK_S, 3);
    s.usedCard.clear();
    EXPECT_FALSE(s.checkForUse_CARD_SETUP_());
    a.zeroStateCount(pGOD_LUCK_L);
    a.setStateCount(pGOD_RICH_S, 3);  // a god of wealth is no protection
    ASSERT_TRUE(s.checkForUse_CARD_SETUP_());
    EXPECT_EQ(s.bufferEvent, 4);
}

TEST_F(CardCheck, CarSpeedsPastADogAndHoldsBackAtABarrier) {
    Char& s = me(1, 2);
    other(4, 8, 4);
    figure(805, 3, 2);  // the second cell ahead
    gd.roundCount = 20;
    EXPECT_FALSE(s.checkForUse_CARD_CAR_(_CARD_CAR_));
    gd.roundCount = 21;
    EXPECT_TRUE(s.checkForUse_CARD_CAR_(_CARD_CAR_));
    s.setStateCount(pCAR, 5);  // already in a car: no motorbike
    EXPECT_FALSE(s.checkForUse_CARD_CAR_(_CARD_MOTO_));
    s.zeroStateCount(pCAR);
    bg.npcData.clear();
    figure(801, 3, 2);
    figure(802, 5, 2);  // trouble beyond the barrier does not count
    figure(802, 6, 2);
    EXPECT_FALSE(s.checkForUse_CARD_CAR_(_CARD_MOTO_));
}

TEST_F(CardCheck, GodCardsByTheFiguresAround) {
    Char& s = me(1, 2);
    other(4, 8, 4);
    // The stick: at the nearest distance, good gods must at least match the others.
    NPC& poor = figure(814, 4, 2);  // distance 3
    EXPECT_FALSE(s.checkForUse_CARD_STICK_());
    figure(812, 1, 5);  // a god of luck, distance 3 too
    EXPECT_TRUE(s.checkForUse_CARD_STICK_());
    // Card 35: a bad god ahead.
    EXPECT_TRUE(s.checkForUse_CARD_SABRETH_());
    bg.npcData.clear();
    (void)poor;
    // None ahead: three bad gods on the board, one of them in view.
    figure(815, 4, 4);  // in view, not ahead
    figure(816, 8, 6);  // out of view
    EXPECT_FALSE(s.checkForUse_CARD_SABRETH_());
    figure(819, 1, 7);  // out of view
    EXPECT_TRUE(s.checkForUse_CARD_SABRETH_());
    // The release: a poor or unlucky god, not the devil.
    s.setStateCount(pGOD_DEVIEL_S, 3);
    EXPECT_FALSE(s.checkForUse_CARD_RELEASE_());
    s.zeroStateCount(pGOD_DEVIEL_S);
    s.setStateCount(pGOD_UNLUCK_L, 3);
    EXPECT_TRUE(s.checkForUse_CARD_RELEASE_());
}

TEST_F(CardCheck, TheBombGoesOnAFreeRoadCellInViewBeyondTheNextFifteen) {
    Char& s = me(1, 2);
    Char& o = other(4, 1, 5);
    figure(802, 1, 4);
    const std::vector<NextStep> near = s.checkForNextStep(15, true);
    std::set<std::string> chosen;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        logic().reseed(seed);
        s.usedCard.clear();
        ASSERT_TRUE(s.checkForUse_CARD_BOMB_(_CARD_BOMB_));
        chosen.insert(bg.selectPoint.ToString());
    }
    for (const std::string& cell : chosen) {
        for (const NextStep& n : near)
            EXPECT_NE(cell, std::to_string(n.x) + "," + std::to_string(n.y)) << "within 15";
        EXPECT_NE(cell, "1,4") << "a figure's cell";
        EXPECT_NE(cell, o.currPos.ToString()) << "a standing seat's cell";
        const std::optional<CGPoint> at = CGPoint::parse(cell);
        ASSERT_TRUE(at.has_value());
        EXPECT_TRUE(Char::inAIView(bg, *at)) << cell;
    }
    EXPECT_GT(chosen.size(), 1u);
}

TEST_F(CardCheck, TheSealShutsARivalStreetAheadInView) {
    Char& s = me(1, 2);
    other(4, 8, 4);
    own(6, 1, 4, 2);
    own(7, 1, 4, 2);
    ASSERT_TRUE(s.checkForUse_CARD_SEAL_ROAD_());
    EXPECT_EQ(bg.selectPoint.ToString(), "6,1");
    bg.currentPos = at(2, 6);  // the street is off the view now
    s.usedCard.clear();
    EXPECT_FALSE(s.checkForUse_CARD_SEAL_ROAD_());
}

TEST_F(CardCheck, DreamSkipsTheLongDreamersAndSleepers) {
    Char& s = me(1, 2);
    Char& a = other(4, 2, 2, 900000);
    Char& b = other(5, 3, 2, 1000);
    ASSERT_TRUE(s.checkForUse_CARD_DREAM_());
    EXPECT_EQ(s.bufferEvent, 4);  // the wealthier
    a.setStateCount(pDREAM, 2);
    s.usedCard.clear();
    ASSERT_TRUE(s.checkForUse_CARD_DREAM_());
    EXPECT_EQ(s.bufferEvent, 5);
    b.setStateCount(pSLEEP, 2);
    EXPECT_FALSE(s.checkForUse_CARD_DREAM_());
}
