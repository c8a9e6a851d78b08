// The turn loop: the next living seat and the day count, the settlement sweep, the day's
// tasks and their order, the price index, the gods and figures, the lottery day and the
// month end (also on the same day), the automatic save and the god's work on leaving the
// hotel.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "PlayFixture.h"
#include "game/board/BuildData.h"
#include "game/board/NPC.h"
#include "game/data/GameStores.h"
#include "game/dialogs/BankCaculateView.h"
#include "game/map/MapCodes.h"

using namespace playtest;

namespace {

class TurnTest : public PlayTest {
protected:
    // Ends the turn of the last seat of day - 1, so that `day` begins.
    void startDay(int day) {
        gd.round = gd.totalPlayers * (day - 1);
        gd.roundCount = day - 1;
        gd.whosTurn = gd.totalPlayers - 1;
        vp->readyToNextTurn();
    }
    void noSaveYet() { game::GameStores::plain()->deleteKey(game::GameData::saveSlotKey(0)); }
    std::vector<game::NPC*> godsOnBoard() {
        std::vector<game::NPC*> gods;
        for (const auto& f : board().npcData)
            if (f.get() != nullptr && game::NPC::isGod(f->npcId)) gods.push_back(f.get());
        return gods;
    }
    int godsInPlay() {
        int n = static_cast<int>(godsOnBoard().size());
        for (game::Char* s : vp->getChars())
            if (s->stickState() >= 0) ++n;
        return n;
    }
};

TEST_F(TurnTest, ADeadSeatUsesUpItsSlotButNeverPlays) {
    newGame({4, 9, 17});
    seat(1).char_state = game::DIED;
    for (int turn = 0; turn < 12; ++turn) {
        const int before = gd.round;
        vp->readyToNextTurn();
        EXPECT_NE(gd.whosTurn, 1);
        EXPECT_EQ(gd.round - before, gd.whosTurn == 2 ? 2 : 1) << "the dead seat's slot counts";
        EXPECT_EQ(gd.roundCount, (gd.round - 1) / 3 + 1);
    }
}

TEST_F(TurnTest, TheSettlementSweepVisitsEverySeatWithoutCountingASlot) {
    newGame({4, 9, 17});
    vp->readyToNextTurn();  // seat 1's turn, round 2
    vp->readyToNextTurn();  // seat 2's
    vp->readyToNextTurn();  // seat 0's: a news event starts the sweep in its turn
    ASSERT_EQ(gd.whosTurn, 0);
    const int round = gd.round;
    vp->isCheckRound = true;
    vp->checkRounds = 0;
    h.log().clear();
    // Each visit's round start passes the seat on to the next turn change at once.
    vp->readyToNextTurn();
    std::vector<int> visits;
    for (const auto& line : h.log().lines())
        for (int i = 0; i < 3; ++i)
            if (line.text == "readyToNextTurn " + seat(i).stringValue()) visits.push_back(i);
    EXPECT_EQ(visits, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(gd.whosTurn, 1) << "then the next seat's normal turn";
    EXPECT_EQ(gd.round, round + 1) << "one slot counted, after the sweep";
    EXPECT_FALSE(vp->isCheckRound);
}

TEST_F(TurnTest, ASweepOnTheGamesFirstTurnStillVisitsEverySeat) {
    newGame({4, 9, 17});
    vp->isCheckRound = true;
    vp->checkRounds = 0;
    std::vector<int> visits;
    for (int i = 0; i < 3; ++i) {
        vp->readyToNextTurn();
        visits.push_back(gd.whosTurn);
    }
    EXPECT_EQ(visits, (std::vector<int>{1, 2, 0}));
}

TEST_F(TurnTest, TheDayTasksRunOnceADayInTheirOrder) {
    newGame({4, 9}, {9});
    // A hype and a seal ending today, one later; a development looked at yesterday.
    std::vector<game::BuildData*> lands;
    for (const auto& l : board().unBuildData) lands.push_back(l.get());
    ASSERT_GE(lands.size(), 4u);
    board().HypingBuilding[lands[0]->key()] = "5";
    board().HypingBuilding[lands[1]->key()] = "6";
    board().SealedBuilding[lands[2]->key()] = 5;
    board().DevelopingBuilding[lands[3]->key()] = "3";
    lands[3]->thisRoundChecked = true;
    const std::size_t from = h.log().lines().size();
    startDay(5);
    EXPECT_FALSE(lands[0]->isHyping());
    EXPECT_TRUE(lands[1]->isHyping());
    EXPECT_FALSE(lands[2]->isSealed());
    EXPECT_FALSE(lands[3]->thisRoundChecked);
    const auto turn = logIndex("readyToNextTurn ", from);
    const auto activity = logIndex("checkGameActivityNPC", from);
    const auto gods = logIndex("checkForNewNPC---", from);
    ASSERT_TRUE(turn && activity && gods);
    EXPECT_LT(*turn, *activity);
    EXPECT_LT(*activity, *gods);
    // The second turn of the day runs none of them.
    const std::size_t next = h.log().lines().size();
    vp->readyToNextTurn();
    EXPECT_EQ(gd.roundCount, 5);
    EXPECT_FALSE(logIndex("checkForNewNPC---", next));
}

TEST_F(TurnTest, ThePriceIndexFollowsTheMeanFortuneAndNeverFalls) {
    newGame({4, 9}, {9});
    struct Case {
        double times;
        int index;
    };
    for (const Case c : {Case{1.0, 1}, Case{2.5, 3}, Case{1.4, 3}, Case{9.0, 6}, Case{1.0, 6}}) {
        setFortunes(c.times);
        vp->checkCPI();
        EXPECT_EQ(gd.govPriceIndex, c.index) << c.times << " x the starting money";
    }
}

TEST_F(TurnTest, NoBadGodUntilDay32AndTheDogFromThen) {
    newGame({4, 9}, {9});
    const std::set<int> bad{814, 815, 816, 817, 819};
    for (game::NPC* god : godsOnBoard()) god->releaseSelf();
    gd.roundCount = 31;
    vp->checkForNewNPC();
    for (const auto& f : board().npcData) {
        if (f.get() != nullptr) {
            EXPECT_EQ(bad.count(f->npcId), 0u) << f->npcId;
        }
    }
    EXPECT_TRUE(board().getNPCs(game::MAP_DOG).empty());
    EXPECT_FALSE(board().getNPCs(game::MAP_GIFT).empty());
    EXPECT_FALSE(board().getNPCs(game::MAP_TREASURE).empty());
    gd.roundCount = 32;
    vp->checkForNewNPC();
    EXPECT_EQ(board().getNPCs(game::MAP_DOG).size(), 1u);
}

TEST_F(TurnTest, TheMapsGodLimitCountsGodsOnSeatsToo) {
    gd.level = game::_LEVEL_CHINA_;  // eight gods
    newGame({4, 9}, {9});
    gd.roundCount = 40;
    vp->checkForNewNPC();
    EXPECT_EQ(godsInPlay(), 8);
    // A god that joins a seat leaves the board and still counts.
    game::NPC* joins = godsOnBoard().front();
    seat(0).setStateCount(joins->npcId - game::MAP_NPC, 5);
    joins->releaseSelf();
    ASSERT_EQ(godsOnBoard().size(), 7u);
    vp->checkForNewNPC();
    EXPECT_EQ(godsOnBoard().size(), 7u);
    EXPECT_EQ(godsInPlay(), 8);
}

TEST_F(TurnTest, ALotteryDayWithAnEmptyPoolPassesWithoutADraw) {
    newGame({4, 9}, {9});
    gd.lottery = 0;
    gd.lotteryRound = 15;
    startDay(15);
    EXPECT_EQ(gd.lotteryRound, 15);
    EXPECT_EQ(gd.roundCount, 15);
}

TEST_F(TurnTest, AMonthEndOnALotteryDayStillRunsWhenTheDrawCloses) {
    newGame({4, 9}, {9});
    gd.lottery = 5000;
    gd.lotteryRound = 32;
    ASSERT_EQ(gd.bankCaculateRound, 32);
    seat(0).thisRoundChecked = 2;
    startDay(32);
    EXPECT_EQ(gd.lotteryRound, 32 + 28) << "the same date next month (1 Feb to 1 Mar)";
    EXPECT_FALSE(logged("startBankInterestEvent")) << "the draw comes first";
    // The draw plays its lines, then closes.
    ASSERT_TRUE(h.runUntil([&] { return logged("startBankInterestEvent"); }, 20));
    EXPECT_EQ(gd.bankCaculateRound, 32 + 28);
    EXPECT_EQ(seat(0).thisRoundChecked, 0);
    EXPECT_EQ(vp->happendEvent(), game::_EVENT_BANK_CACULATE_);
    // The settlement shows its pages, then its tap closes it.
    game::BankCaculateView* settlement = game::BankCaculateView::delegates();
    ASSERT_NE(settlement, nullptr);
    ASSERT_TRUE(h.runUntil([&] { return settlement->waitingForTap; }, 15));
    settlement->endBankInterestEvent();
    EXPECT_EQ(vp->happendEvent(), game::_EVENT_NON_);
    EXPECT_TRUE(gd.loadGame(0).has_value());
}

TEST_F(TurnTest, AMonthEndNotRunOnItsDayRunsOnTheNext) {
    newGame({4, 9}, {9});
    gd.bankCaculateRound = 20;  // day 20 passed without its settlement
    startDay(21);
    EXPECT_TRUE(logged("startBankInterestEvent"));
    EXPECT_GT(gd.bankCaculateRound, 21);
}

TEST_F(TurnTest, OnlyAHumanSeatSavesItsTurnAndOnlyWithAutoSave) {
    newGame({4, 9}, {9});
    const int human = gd.playTurnIds[0] == 4 ? 0 : 1;
    struct Case {
        bool autoSave;
        int turnOf;
        bool saved;
    };
    for (const Case c :
         {Case{true, human, true}, Case{false, human, false}, Case{true, 1 - human, false}}) {
        noSaveYet();
        gd.autoSave = c.autoSave;
        gd.whosTurn = 1 - c.turnOf;
        vp->readyToNextTurn();
        ASSERT_EQ(gd.whosTurn, c.turnOf);
        EXPECT_EQ(gd.loadGame(0).has_value(), c.saved)
            << "autoSave " << c.autoSave << " seat " << seat(c.turnOf)._id;
    }
}

TEST_F(TurnTest, TheHiddenCharactersHuntArmsOnTheSecondWednesdayForItsSeat) {
    gd.level = game::_LEVEL_TAIWAN_;  // the hunt of map 0 is character 4's, at stage 0
    game::GameData::ownedChars[game::_CHAR_GRIVELLO_] = 0;
    newGame({4, 9}, {9});
    ASSERT_EQ(game::GameStores::sealed()->getInt("hiding_char_grivello_condition", -1), 0);
    const auto turnOf4 = [&] {
        if (vp->getCurrChar()->_id != 4) vp->readyToNextTurn();
        ASSERT_EQ(vp->getCurrChar()->_id, 4);
    };
    startDay(14);  // 14 January 2026, the month's second Wednesday
    h.log().clear();
    turnOf4();
    // Armed at the turn change, the round start sends the step; with no online component
    // it ends at once: no line is due and the stage stays.
    EXPECT_TRUE(h.log().contains("hiding_talking != -1 40"));
    EXPECT_EQ(vp->hiding_talking, -1);
    EXPECT_EQ(game::GameStores::sealed()->getInt("hiding_char_grivello_condition", -1), 0);
    h.log().clear();
    vp->readyToNextTurn();
    EXPECT_FALSE(h.log().contains("hiding_talking != -1")) << "not for the computer seat";
    startDay(15);
    h.log().clear();
    turnOf4();
    EXPECT_FALSE(h.log().contains("hiding_talking != -1"));
}

TEST_F(TurnTest, LeavingTheHotelWithALandGodOnAnotherLandSetsItsWork) {
    newGame({4, 9}, {9});
    game::Char& next = seat(1);
    game::BuildData* land = board().unBuildData.front().get();
    land->buOwner = seat(0)._id;
    next.currPos = land->buPos;
    next.setStateCount(game::pINHOTEL, 1);
    next.setStateCount(game::pGOD_LAND_S, 5);
    h.log().clear();
    vp->readyToNextTurn();
    ASSERT_EQ(gd.whosTurn, 1);
    // The round start takes the work at once: the god's line.
    EXPECT_TRUE(logged("int eventId = " + std::to_string(game::_SYS_TEXT_GOD_) +
                       " strId = " + std::to_string(game::pGOD_LAND_S)));
    // Its own land: no work.
    land->buOwner = next._id;
    next.setStateCount(game::pINHOTEL, 1);
    vp->readyToNextTurn();
    h.log().clear();
    vp->readyToNextTurn();
    ASSERT_EQ(gd.whosTurn, 1);
    EXPECT_FALSE(vp->npcWorking_);
    EXPECT_FALSE(logged("int eventId = " + std::to_string(game::_SYS_TEXT_GOD_) + " strId"));
}

}  // namespace
