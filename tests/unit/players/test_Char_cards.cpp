// The hand, card effects on a seat, monthly cards, the god offer and lottery tickets.

#include <gtest/gtest.h>

#include "SeatFixtures.h"
#include "engine/core/Runtime.h"
#include "game/shell/SystemMsgView.h"

using namespace game;
using seattest::SeatTest;

TEST_F(SeatTest, HandOperationsNeverInventCards) {
    Char& s = seat(3);
    s.allCards = {4, 9};
    const std::vector<int> thrown = s.throwRandCards(5);
    EXPECT_EQ(thrown.size(), 2u);
    EXPECT_TRUE(s.allCards.empty());
    EXPECT_EQ(s.throwRandCard(), -1);
    EXPECT_FALSE(s.throwCardId(4));
    s.allCards = {1, 2, 2, 3};
    s.throwCard(-1);
    s.throwCard(9);
    EXPECT_EQ(s.allCards.size(), 4u);
    s.throwCard(1);
    EXPECT_EQ(s.allCards, (std::vector<int>{1, 2, 3}));
    const std::vector<int> picked = s.myRandCards(10);
    EXPECT_EQ(std::multiset<int>(picked.begin(), picked.end()), (std::multiset<int>{1, 2, 3}));
    EXPECT_EQ(s.allCards.size(), 3u);
    EXPECT_TRUE(s.getRandCards(0).empty());
    gd.cardBufferArr = {7, 8, 9};
    EXPECT_EQ(s.getRandCard(), 7);
    EXPECT_EQ(s.allCards.back(), 7);
    EXPECT_TRUE(s.hasCard(7));
    s.allCards = {12, 31, 40, 41, 42};
    EXPECT_TRUE(s.hasFreeCard() && s.isInsurance() && s.hasRevenge() && s.hasImpute() &&
                s.hasGuiltFree());
}

TEST_F(SeatTest, CardsLastLongerOnAnotherSeat) {
    struct Case {
        int card, counter, self, other;
    };
    for (const Case c : {Case{_CARD_STOP_, pSTOP, 1, 2}, Case{_CARD_FRIEND_, pFRIEND, 7, 8},
                         Case{_CARD_ONE_STEP_, pONESTEP, 3, 4}, Case{_CARD_DREAM_, pDREAM, 5, 6},
                         Case{_CARD_SETUP_, pJAIL, 5, 5}}) {
        Char& s = seat(3);
        s.card(c.card, true);
        EXPECT_EQ(s.stateCount[static_cast<std::size_t>(c.counter)], c.self) << c.card;
        Char& t = seat(4);
        t.card(c.card, false);
        EXPECT_EQ(t.stateCount[static_cast<std::size_t>(c.counter)], c.other) << c.card;
    }
    // Vehicles: 5 turns, 10 with the character's own vehicle.
    Char& walker = seat(3);
    walker.card(_CARD_CAR_, true);
    EXPECT_EQ(walker.stateCount[pCAR], 5);
    GameData::ownedVehicle[4] = 1;
    Char& owner = seat(4);
    owner.card(_CARD_MOTO_, true);
    EXPECT_EQ(owner.stateCount[pMOTO], 10);
}

TEST_F(SeatTest, CardEffectsOnOneSeat) {
    Char& a = seat(3);
    Char& b = seat(4);
    Char& c = seat(5);
    Char& dead = seat(6);
    a.money = 1000;
    b.money = 2000;
    c.money = -500;
    dead.money = 77;
    dead.char_state = DIED;
    a.card(_CARD_SAME_MONEY_, false);
    EXPECT_EQ(a.money, 833);
    EXPECT_EQ(b.money, 833);
    EXPECT_EQ(c.money, 833);
    EXPECT_EQ(dead.money, 77);

    a.money = 2147483000;
    a.card(_CARD_INSURANCE_, true);
    EXPECT_EQ(a.money, 2147483647);

    a.card(_CARD_DESTROY_CAR_, true);
    EXPECT_EQ(a.destroyCarSteps, 18);

    a.allCards = {26, 3, 26};
    a.bufferEvent = 11;
    a.card(_CARD_ASSIGN_DICE_, true);
    EXPECT_EQ(a.allCards, (std::vector<int>{3, 26}));
    EXPECT_EQ(host.diceEnds, (std::vector<int>{11}));

    // Fill the hand to its limit; a full hand draws nothing.
    gd.cardBufferArr = {1, 2, 3, 4, 5, 6};
    b.cardMax = 4;
    b.allCards = {9};
    b.card(_CARD_FILLCARD_, true);
    EXPECT_EQ(b.allCards.size(), 4u);
    b.card(_CARD_FILLCARD_, true);
    EXPECT_EQ(b.allCards.size(), 4u);

    // The charge due goes to the current seat, then the board says so.
    host.current = 0;  // seat 3
    host.due = 600;
    host.totalDue = 1200;
    a.money = 100;
    c.money = 1000;
    c.card(_CARD_PAYFEE_, false);
    EXPECT_EQ(c.money, 400);
    EXPECT_EQ(a.money, 700);
    EXPECT_EQ(host.sounds.back(), "pay");
    ASSERT_FALSE(host.lines.empty());
    EXPECT_EQ(host.lines.back().family, _SYS_TEXT_STR_);
    EXPECT_EQ(host.lines.back().entry, _SYS_STR_ROB_);
    EXPECT_EQ(host.lines.back().values, (std::vector<std::string>{"1,200"}));
}

TEST_F(SeatTest, ATheftHandsOverOnlyWhatTheVictimLost) {
    Char& thief = seat(3);
    Char& victim = seat(4);
    host.current = 0;
    // An empty hand loses nothing, and the thief gains nothing (not card -1).
    thief.allCards = {};
    victim.card(_CARD_THIEF_, true);
    EXPECT_EQ(thief.bufferEvent, -1);
    thief.card(_CARD_THIEF_, false);
    EXPECT_TRUE(thief.allCards.empty());
    // A real loss passes on exactly that card.
    victim.allCards = {17};
    victim.card(_CARD_THIEF_, true);
    thief.card(_CARD_THIEF_, false);
    EXPECT_TRUE(victim.allCards.empty());
    EXPECT_EQ(thief.allCards, (std::vector<int>{17}));

    // Taking a named card: one the victim no longer holds is not duplicated.
    thief.allCards.clear();
    victim.allCards = {5, 5};
    thief.bufferEvent = 9;
    victim.card(_CARD_T_ROB_CARD_, true);
    thief.card(_CARD_T_ROB_CARD_, false);
    EXPECT_TRUE(thief.allCards.empty());
    EXPECT_EQ(victim.allCards.size(), 2u);
    thief.bufferEvent = 5;
    victim.card(_CARD_T_ROB_CARD_, true);
    thief.card(_CARD_T_ROB_CARD_, false);
    EXPECT_EQ(thief.allCards, (std::vector<int>{5}));
    EXPECT_EQ(victim.allCards, (std::vector<int>{5}));
}

TEST_F(SeatTest, StreetCardsHypeOwnedLandsAndSealEveryLand) {
    Char& s = seat(3);
    bg.getBuildData(6, 1)->upgradeLand(3);  // the street (6,1) (7,1): one land owned
    bg.selectPoint = at(6, 1);
    s.card(_CARD_HYPING_, true);
    ASSERT_EQ(host.shone.size(), 1u);
    EXPECT_EQ(host.shone[0].size(), 2u);
    EXPECT_TRUE(bg.getBuildData(6, 1)->isHyping());
    EXPECT_FALSE(bg.getBuildData(7, 1)->isHyping());
    s.card(_CARD_SEAL_ROAD_, true);
    EXPECT_TRUE(bg.getBuildData(6, 1)->isSealed());
    EXPECT_TRUE(bg.getBuildData(7, 1)->isSealed());
}

TEST_F(SeatTest, BuyingTheLandUnderfootAndJumpingToTheSelectedCell) {
    Char& buyer = seat(3);
    Char& owner = seat(4);
    BuildData& land = *bg.getBuildData(2, 1);
    land.upgradeLand(4);
    buyer.currPos = at(2, 2);  // the road cell below the land
    buyer.money = 5000;
    owner.money = 0;
    buyer.card(_CARD_BUY_LAND_, true);
    EXPECT_EQ(land.buOwner, 3);
    EXPECT_EQ(buyer.money, 4000);
    EXPECT_EQ(owner.money, 1000);

    // A jump takes the road's sense at the target: the right column runs down.
    buyer.direction = DIR_RIGHT;
    bg.selectPoint = at(8, 4);
    buyer.card(_CARD_SUPERMAN_, true);
    EXPECT_EQ(buyer.currPos.ToString(), "8,4");
    EXPECT_EQ(buyer.direction, DIR_DOWN);
}

TEST_F(SeatTest, AnnouncingACardTellsTheBoard) {
    Char& s = seat(3);
    s.isAI = true;
    s.currPos = at(4, 2);
    s.sayUseCardName(20);
    EXPECT_EQ(s.usedCard, (std::vector<int>{20}));
    EXPECT_EQ(s.cardEventId, 20);
    EXPECT_EQ(host.camera.back().ToString(), "4,2");
    EXPECT_EQ(host.sounds.back(), "usecard");
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0].family, _SYS_TEXT_CARD_INTRO_);
    EXPECT_EQ(host.lines[0].special, 20);
    EXPECT_EQ(host.lines[0].values, (std::vector<std::string>{"20"}));
}

TEST_F(SeatTest, MonthlyCardsComeOnceOnTheFirstOfTheMonth) {
    gd.initGameDate();
    gd.roundCount = 2;   // 2 January
    Char& s = seat(13);  // monthly card 37, New-Year card 14
    EXPECT_FALSE(s.checkIsGetCard());
    gd.roundCount = 32;  // 1 February
    EXPECT_TRUE(s.checkIsGetCard());
    EXPECT_EQ(s.allCards, (std::vector<int>{37}));
    EXPECT_EQ(s.thisRoundChecked, 2);
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0].entry, _SYS_STR_GET_CHAR_CARD_);
    EXPECT_FALSE(s.checkIsGetCard());  // the same day again
    // Already holding its card, a seat gets nothing and the board stays shut.
    Char& t = seat(13);
    t.allCards = {37};
    EXPECT_FALSE(t.checkIsGetCard());
    EXPECT_EQ(host.lines.size(), 1u);
    GameData::wearSuit[13] = _SUIT_NY_;
    Char& ny = seat(13);
    EXPECT_TRUE(ny.checkIsGetCard());
    EXPECT_EQ(ny.allCards, (std::vector<int>{37, 14}));
}

TEST_F(SeatTest, TheGodOfferTakesOnlyRealDaysAndGods) {
    gd.initGameDate();
    gd.roundCount = 5;  // 5 January
    host.hasActivity = true;
    host.activity = engine::parseJson(
                        R"({"MAP-2": {"GenerateDay": [5, 40, "x"], "Gods": [900, "x", 805, 813]}})")
                        .value();
    Char& s = seat(3);
    EXPECT_TRUE(s.checkIsGetNPC());
    EXPECT_EQ(host.worked, (std::vector<int>{813}));  // no god attached: it acts at once
    EXPECT_EQ(s.thisRoundChecked, 1);
    EXPECT_FALSE(s.checkIsGetNPC());  // once a day

    Char& t = seat(4);
    gd.roundCount = 6;
    EXPECT_FALSE(t.checkIsGetNPC());  // not an event day
    host.activity = engine::parseJson(R"({"MAP-2": {"GenerateDay": [6], "Gods": [900]}})").value();
    EXPECT_FALSE(t.checkIsGetNPC());  // no real god offered
    host.hasActivity = false;
    EXPECT_FALSE(t.checkIsGetNPC());
}

TEST_F(SeatTest, AGoodGodAttachedAsksTheSeat) {
    BasicView::setPlayObject(&obj);
    gd.initGameDate();
    gd.roundCount = 5;
    host.hasActivity = true;
    host.activity = engine::parseJson(R"({"MAP-2": {"GenerateDay": [5], "Gods": [812]}})").value();
    // A computer seat decides: the attached god's own figure is always taken.
    Char& ai = seat(3);
    ai.isAI = true;
    ai.setStateCount(pGOD_LUCK_S, 6);
    EXPECT_TRUE(ai.checkIsGetNPC());
    EXPECT_EQ(host.worked, (std::vector<int>{812}));
    // A human seat gets the two-button box; its yes button makes the figure act.
    Char& human = seat(4);
    human.setStateCount(pGOD_RICH_S, 6);
    EXPECT_TRUE(human.checkIsGetNPC());
    ASSERT_NE(SystemMsgView::_SystemMsgView, nullptr);
    EXPECT_EQ(host.worked.size(), 1u);
    human.callNow("acceptGodOffer");
    EXPECT_EQ(host.worked, (std::vector<int>{812, 812}));
    human.callNow("refuseGodOffer");  // the offer is spent: nothing more
    EXPECT_TRUE(host.refused.empty());
}

TEST_F(SeatTest, TheComputersAnswerToAGod) {
    Char& s = seat(3);
    s.setStateCount(pGOD_RICH_S, 6);
    EXPECT_TRUE(s.AI_decideGetNPC(811));
    EXPECT_TRUE(s.AI_decideGetNPC(813));
    EXPECT_TRUE(s.AI_decideGetNPC(810));  // its own god
    s.setStateCount(pGOD_RICH_S, 2);
    EXPECT_TRUE(s.AI_decideGetNPC(818));  // fewer than 3 turns left
}

TEST_F(SeatTest, LotteryTicketsSortTheNumbersAndSetTheDrawDay) {
    gd.initGameDate();
    gd.defaultMoney = 100000;  // tickets cost 2,000
    Char& s = seat(3);
    s.money = 10000;
    s.lotteries = "5,12";
    gd.roundCount = 47;  // 16 February: the draw is on 15 March, day 74
    gd.lottery = 0;
    s.buyLottery(7);
    EXPECT_EQ(s.lotteries, "5,7,12");
    EXPECT_EQ(s.money, 8000);
    EXPECT_EQ(gd.lottery, 2000);
    EXPECT_EQ(gd.lotteryRound, 74);
    gd.roundCount = 40;  // 9 February: 15 February, day 46
    s.buyLotteryAuto(9);
    EXPECT_EQ(gd.lotteryRound, 46);
    EXPECT_EQ(s.money, 7000);
    // Bought on the 15th itself, after that day's draw: the next month's draw.
    gd.roundCount = 46;
    s.buyLottery(1);
    EXPECT_EQ(gd.lotteryRound, 74);
    EXPECT_EQ(s.lotteries, "1,5,7,9,12");
    s.buyLottery(29);  // no such number
    s.buyLottery(0);
    EXPECT_EQ(s.lotteries, "1,5,7,9,12");
    s.buyLottoCount = 3;
    EXPECT_FALSE(s.isAbleToBuyLotto());
}

TEST_F(SeatTest, ARestoredTicketAboveTheTopNumberIsReplacedByAFreeOne) {
    h.rt().services().set<PlaySeats>(std::make_unique<CharPlaySeats>(host));
    Char& s = seat(3);
    Char& other = seat(4);
    std::string taken;
    for (int n = 1; n <= 28; ++n)
        if (n != 3 && n != 12) taken += (taken.empty() ? "" : ",") + std::to_string(n);
    other.lotteries = taken;
    s.lotteries = "30,12";
    s.checkLottoValid();
    EXPECT_EQ(s.lotteries, "12,3");  // 3 was the only free number
    other.lotteries += ",3,12";
    s.lotteries = "31";
    s.checkLottoValid();
    EXPECT_EQ(s.lotteries, "");  // none left: dropped
}

TEST_F(SeatTest, MiniGameRewardsReachTheSeat) {
    Char& s = seat(3);
    s.cardPoint = 50;
    s.callNow("checkGameReward", "2;35");
    EXPECT_EQ(s.cardPoint, 85);
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0].entry, _SYS_STR_GAME_EARN_);
    EXPECT_EQ(host.lines[0].values, (std::vector<std::string>{"35"}));
    // Won cards, an unknown one dropped; a computer seat over its limit discards the rest.
    s.isAI = true;
    s.cardMax = 2;
    s.allCards = {1};
    s.checkGameReward(4, "5,99,7");
    EXPECT_EQ(s.allCards, (std::vector<int>{1, 5, 7}));
    EXPECT_EQ(host.discards, (std::vector<std::pair<int, int>>{{3, 1}}));
    EXPECT_EQ(host.lines.back().entry, _SYS_STR_GET_CARDS_);
    EXPECT_EQ(host.lines.back().values, (std::vector<std::string>{"5", "7"}));
    // The roulette's figure acts at once; anything else is ignored.
    s.checkGameReward(5, "813");
    EXPECT_EQ(host.worked, (std::vector<int>{813}));
    s.checkGameReward(5, "999");
    s.checkGameReward(1, "-5");
    s.checkGameReward(1, "lots");
    s.checkGameReward(9, "5");
    s.callNow("checkGameReward", "nothing");
    EXPECT_EQ(host.worked.size(), 1u);
    EXPECT_EQ(s.cardPoint, 85);
}

TEST_F(SeatTest, AnOfferedGodGoneBeforeTheAnswerIsNotCalled) {
    BasicView::setPlayObject(&obj);
    gd.initGameDate();
    gd.roundCount = 5;
    host.hasActivity = true;
    host.activity = engine::parseJson(R"({"MAP-2": {"GenerateDay": [5], "Gods": [811]}})").value();
    Char& human = seat(4);
    human.setStateCount(pGOD_RICH_S, 6);
    ASSERT_TRUE(human.checkIsGetNPC());
    NPC* figure = obj.getComponent<NPC>();
    ASSERT_NE(figure, nullptr);
    figure->destroy();
    h.frames(1);
    human.callNow("acceptGodOffer");
    EXPECT_TRUE(host.worked.empty());
    // A carried bomb destroyed elsewhere reads as none: the record keeps no steps.
    human.stickBomb();
    ASSERT_EQ(host.bombs.size(), 1u);
    host.bombs[0]->steps = 12;
    EXPECT_EQ(human.saveData()[44], 12);
    host.bombs[0]->destroy();
    host.bombs.clear();
    h.frames(1);
    EXPECT_EQ(human.bomb(), nullptr);
    EXPECT_EQ(human.saveData()[44], 0);
}
