// The round start's checks in their order, the hidden characters' lines, the resume by
// walking state, the dice prompt's opener, and the dice end with the direction choice and
// the transfer squares.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "RoundFixture.h"
#include "engine/store/SealedStore.h"
#include "game/data/Constants.h"
#include "game/data/Enums.h"
#include "game/data/GameStores.h"
#include "game/map/MapCodes.h"
#include "game/shell/RootViewController.h"

namespace playtest {

ENGINE_OPS(TestPlay) {}

using game::_DO_DICE;
using game::_DO_STAND;
using game::_DO_WALK;
using game::_DO_WALK_END;
using game::_DO_WALK_END_1;
using game::BackGroundView;
using game::Char;

namespace {

// The log keeps growing over a test, so a caller that expects a text to be absent has to clear it
// first, as the resume test does before each state.
bool logged(test::Harness& h, const std::string& text) {
    return h.log().contains(text);
}

}  // namespace

using RoundStart = PlayTest;

// The dice prompt's dice fly and land on the clock; the last one requests the walk.
bool landed(test::Harness& h, TestPlay& play) {
    // The wait ends as soon as readyToWalk is pending and gives up after a limit of 5. A request
    // left over from an earlier throw would end it at once, before the new dice have landed, so a
    // test that throws repeatedly cancels the old request first. Callers read gd.steps after this
    // returns true.
    return h.runUntil([&] { return play.isPending(&game::ViewPlay::readyToWalk); }, 5);
}

TEST_F(RoundStart, WaitsForTheOnlineStepAndForTheGameToBeReady) {
    // The 12 is a marker. A round start that gets past its two waiting conditions resets
    // cardEventId to -1, so finding 12 still there after both refused starts shows that they
    // turned back before touching the seat.
    Char& s = seat(0);
    s.cardEventId = 12;
    auto& root = h.rt().scene().createObject("Root").addComponent<game::RootViewController>();
    play.busy = true;
    play.startThisRound();
    // The busy box calls the round start again when it closes.
    EXPECT_EQ(root.pauseTarget, "ViewPlay.delegates");
    EXPECT_EQ(root.pauseSEL, "startThisRound");
    play.busy = false;
    play.isReadyToPlay_ = false;
    play.startThisRound();
    EXPECT_EQ(play.refreshes, 0);
    EXPECT_TRUE(play.actionBars.empty());
    EXPECT_EQ(s.cardEventId, 12);

    play.isReadyToPlay_ = true;
    // A nonzero count, to show that an ordinary round start sets it back to 0. The settlement
    // sweep below keeps its count instead.
    play.checkRounds = 3;
    play.startThisRound();
    EXPECT_EQ(play.refreshes, 1);
    EXPECT_EQ(s.cardEventId, -1);
    EXPECT_EQ(play.checkRounds, 0);
    EXPECT_EQ(play.cardButton, std::vector<bool>{false});
    EXPECT_EQ(play.actionBars, std::vector<int>{0});
    EXPECT_TRUE(logged(h, "Player tempBuffer : "));
}

// Each row sets a seat up so that a check applies together with later ones: the first
// that applies must take the turn, with its line.
struct OrderCase {
    // The defaults suit a check that neither ends in a bankruptcy nor moves the walking state.
    // Rows for travel, hotel, disappearance, jail, hospital and sleep name _DO_WALK_END, because
    // those checks use up the seat's turn.
    const char* name;
    std::function<void(Char& s, Char& other)> setup;
    std::vector<Line> lines;
    int bankruptcies = 0;
    game::DO_STATE_ID state = _DO_STAND;
};

// The rows form a chain: the check that loses in one row is often the winner of the next, so
// together they pin the whole order. A line reads family, entry, speaker, special, texts and a
// time. In the travel row, seat 3 speaks entry 37 with the text "3", its days left. Entry 300 in
// the jail, hospital and sleep rows is the seat's id times 100.
TEST_F(RoundStart, TheFirstCheckThatAppliesTakesTheTurn) {
    const std::vector<OrderCase> cases = {
        {"dead friend before hotel",
         [](Char& s, Char& o) {
             s.friendWithId = o._id;
             o.char_state = game::DIED;
             s.setStateCount(game::pINHOTEL, 2);
         },
         {{10, 47, 3, -1, {}, 0}}},
        {"loan due before shortfall",
         [](Char& s, Char&) {
             // A debt of 100 with no days left is due, and the cash of -10 with an empty bank is a
             // shortfall as well. The loan's line, entry 9, must come while the bankruptcy count
             // stays 0.
             s.credit = 100;
             s.creditDeadline = 0;
             s.money = -10;
             s.bank = 0;
         },
         {{10, 9, 3, -1, {}, 0}}},
        {"shortfall before jail",
         [](Char& s, Char&) {
             // This is the one row without a line: the shortfall goes straight to the bankruptcy
             // step, which is counted once, and the seat keeps _DO_STAND although it also has jail
             // days.
             s.money = -500;
             s.bank = 0;
             s.setStateCount(game::pJAIL, 2);
         },
         {},
         1},
        {"travel before hotel",
         [](Char& s, Char&) {
             s.setStateCount(game::pTRAVEL, 3);
             s.setStateCount(game::pINHOTEL, 2);
         },
         {{10, 37, 3, -1, {"3"}, 0}},
         0,
         _DO_WALK_END},
        {"hotel before disappeared",
         [](Char& s, Char&) {
             s.setStateCount(game::pINHOTEL, 2);
             s.setStateCount(game::pKIDNAP, 1);
         },
         {{10, 36, 3, -1, {"2"}, 0}},
         0,
         _DO_WALK_END},
        {"disappeared before jail",
         [](Char& s, Char&) {
             s.setStateCount(game::pKIDNAP, 4);
             s.setStateCount(game::pJAIL, 1);
         },
         {{10, 38, 3, -1, {"4"}, 0}},
         0,
         _DO_WALK_END},
        {"jail before hospital",
         [](Char& s, Char&) {
             s.setStateCount(game::pJAIL, 2);
             s.setStateCount(game::pSICK, 2);
         },
         {{46, 300, 3, -1, {}, 0.36}},
         0,
         _DO_WALK_END},
        {"hospital before sleep",
         [](Char& s, Char&) {
             s.setStateCount(game::pSICK, 2);
             s.setStateCount(game::pSLEEP, 2);
         },
         {{47, 300, 3, -1, {}, 0.36}},
         0,
         _DO_WALK_END},
        {"sleep before the action bar",
         [](Char& s, Char&) { s.setStateCount(game::pSLEEP, 2); },
         {{48, 300, 3, -1, {}, 0}},
         0,
         _DO_WALK_END},
    };
    Char& s = seat(3);
    Char& other = seat(5);
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share both seats, so what one row set must not reach the next. The debt is
        // cleared separately, and the other seat is put back to NORMAL because the first row marks
        // it as dead.
        s.initChar();
        s.credit = 0;
        s.currPos = at(1, 2);
        other.initChar();
        other.char_state = game::NORMAL;
        play.lines.clear();
        play.actionBars.clear();
        play.bankruptcies = 0;
        c.setup(s, other);
        play.startThisRound();
        EXPECT_EQ(play.lines, c.lines);
        EXPECT_EQ(play.bankruptcies, c.bankruptcies);
        EXPECT_EQ(s.go_state, c.state);
        EXPECT_TRUE(play.actionBars.empty());
        h.advance(0.5);  // a timed line must not be followed by anything else
        EXPECT_TRUE(play.actionBars.empty());
    }
    EXPECT_TRUE(logged(h, "credit Deadline"));
}

TEST_F(RoundStart, TheMonthlyCardsComeBeforeALoanDue) {
    // The character is looked up rather than fixed, so the test holds when the table changes. The
    // loop stops at the first id from 0 to 41 whose row exists and does not begin with -1. If
    // there is none, id stays -1 and the assertion below ends the test.
    int id = -1;
    for (int c = 0; c < 42 && id < 0; ++c)
        if (const auto row = game::Constants::tableEntry(game::Constants::CHAR_MONTHLY_CARD_, c);
            row && (*row)[0] != -1)
            id = c;
    ASSERT_GE(id, 0);
    gd.initGameDate();  // day 1 is 1 January
    Char& s = seat(id);
    // The loan is already due at the first start, yet the cards must come alone. It is the second
    // start on the same day, with the deal done, that reports the loan.
    s.credit = 100;
    s.creditDeadline = 0;
    play.startThisRound();
    ASSERT_EQ(play.lines.size(), 1u);
    EXPECT_EQ(play.lines[0].entry, game::_SYS_STR_GET_CHAR_CARD_);
    // Dealt once a day: the next round start reaches the loan.
    play.lines.clear();
    play.startThisRound();
    EXPECT_EQ(play.lines, (std::vector<Line>{{10, 9, id, -1, {}, 0}}));
}

TEST_F(RoundStart, AHumanOverTheCardLimitGetsTheCardListBeforeItsSleep) {
    Char& s = seat(2);
    // One card more than the limit allows, together with sleep days, so both checks apply. The
    // card list must win, and no sleep line may appear.
    s.allCards.assign(static_cast<std::size_t>(gd.cardMax) + 1, 1);
    s.setStateCount(game::pSLEEP, 2);
    play.startThisRound();
    EXPECT_EQ(play.cardLists, 0);  // 0.35 s later
    h.advance(0.4);
    EXPECT_EQ(play.cardLists, 1);
    EXPECT_TRUE(play.lines.empty());

    // A computer seat over the limit is not shown the list: its driver runs.
    s.isAI = true;
    // The sleep days go first, because the sleep check would otherwise take the turn before the
    // computer's driver is reached. The hand stays over the limit, so the list count remaining at
    // 1 shows that the computer seat skips the list.
    s.zeroStateCount(game::pSLEEP);
    play.startThisRound();
    EXPECT_TRUE(logged(h, "AI"));
    EXPECT_TRUE(play.computerRounds.empty());
    // Two steps of 0.2 bracket the driver's delay: nothing has run after 0.2, and the round has
    // run once by 0.4.
    h.advance(0.2);
    EXPECT_TRUE(play.computerRounds.empty());
    h.advance(0.2);
    EXPECT_EQ(play.computerRounds, std::vector<int>{2});
    EXPECT_EQ(play.cardLists, 1);
}

TEST_F(RoundStart, ASeatThatCannotMoveWalksNoSteps) {
    Char& s = seat(1);
    s.currPos = at(1, 2);
    s.setStateCount(game::pSTOP, 1);
    // Both numbers start at 4 so that their reset is visible. The walk is still requested with 0
    // steps, so the turn passes through the walking code rather than stopping at the action bar.
    gd.step = 4;
    gd.steps = 4;
    play.startThisRound();
    EXPECT_EQ(gd.step, 0);
    EXPECT_EQ(gd.steps, 0);
    EXPECT_TRUE(bg.isPending(&BackGroundView::startWalking));
    EXPECT_TRUE(play.actionBars.empty());
}

TEST_F(RoundStart, AFigureOnTheCellWorksFirstExceptCodes808And809) {
    Char& s = seat(1);
    s.currPos = at(4, 2);
    bg.useBarrier(s.currPos);
    play.startThisRound();
    ASSERT_EQ(play.lines.size(), 1u);
    EXPECT_EQ(play.lines[0].family, game::_SYS_TEXT_BEUSE_CARD_WORD_);
    // The entry is built as the seat's id times 100 plus the card's number, which for seat 1 gives
    // 100 plus the barrier card.
    EXPECT_EQ(play.lines[0].entry, 100 + game::_CARD_BARRIER_);
    EXPECT_TRUE(play.actionBars.empty());

    for (const int code : {808, 809}) {
        play.actionBars.clear();
        // The same cell (4,2) now holds the excepted code. With the seat standing on it, the round
        // start must go past the figure check and open the action bar.
        bg.writeMap(2, 4, 2, code);
        play.startThisRound();
        EXPECT_EQ(play.actionBars, std::vector<int>{1}) << code;
    }
}

TEST_F(RoundStart, TheSettlementSweepPassesTheSeatWithoutItsRound) {
    Char& s = seat(1);
    // Two hotel days would give an ordinary round start its hotel line. The sweep has to leave
    // before the seat's checks, so there is no line, no action bar and no change to the card
    // button.
    s.setStateCount(game::pINHOTEL, 2);
    play.isCheckRound = true;
    play.checkRounds = 2;
    play.startThisRound();
    EXPECT_EQ(play.checkRounds, 3);  // the turn loop counted one more visit; not reset here
    EXPECT_TRUE(play.cardButton.empty());
    EXPECT_TRUE(play.lines.empty());
    EXPECT_TRUE(play.actionBars.empty());
}

TEST_F(RoundStart, AHiddenCharacterDueHandsTheTableToTheOnlineStep) {
    seat(4);
    // The character does not speak directly here. The round start hands over a table naming
    // hiding_char_speak as the call to make afterwards, and stops. This path stores hiding_char
    // and speak_charid as texts, while the monster card's path further down stores them as
    // numbers.
    play.hiding_talking = 40;
    play.startThisRound();
    ASSERT_EQ(play.hidingTables.size(), 1u);
    const engine::JsonValue& t = play.hidingTables[0];
    EXPECT_EQ(t["sel"], "hiding_char_speak");
    EXPECT_EQ(t["target"], "ViewPlay.delegates");
    EXPECT_EQ(t["hiding_step"], 1);
    EXPECT_EQ(t["hiding_char"], "40");
    EXPECT_EQ(t["speak_charid"], "-1");
    EXPECT_TRUE(logged(h, "hiding_talking != -1 40"));
    EXPECT_TRUE(play.actionBars.empty());
}

TEST_F(RoundStart, TheSeatsGodSpeaksWhenItIsDue) {
    Char& s = seat(1);
    s.setStateCount(game::pGOD_ANGLE_S, 3);
    // Set beforehand to show that the round start clears it. The god's line has no speaking seat,
    // hence the -1, and its entry is the number of the god's state.
    play.npcWorking_ = true;
    play.startThisRound();
    EXPECT_FALSE(play.npcWorking_);
    EXPECT_EQ(play.lines, (std::vector<Line>{{14, game::pGOD_ANGLE_S, -1, -1, {}, 0}}));
}

TEST_F(RoundStart, ADevelopmentWithAResultIsAnnouncedToItsOwner) {
    Char& s = seat(1);
    game::BuildData* tall = nullptr;
    // Any land of type 1 serves, and the loop keeps the last one it finds. The assertion after it
    // guards the pointer before the building is set up by hand as a development building with one
    // floor.
    for (const auto& l : bg.unBuildData)
        if (l->buType == 1) tall = l.get();
    ASSERT_NE(tall, nullptr);
    tall->upgradeLand(1);
    tall->buBuildingId = game::BUILD_DEVELOP;
    tall->buFloor = 1;

    // Kind 2 needs floor 3: it fails at once and the line names its card.
    tall->develop(2);
    play.startThisRound();
    ASSERT_EQ(play.lines.size(), 1u);
    EXPECT_EQ(play.lines[0].entry, game::_SYS_STR_BUILD_DEVELOP_FAIL_);
    EXPECT_EQ(play.lines[0].speaker, 1);
    EXPECT_EQ(tall->buDevelopId, -1);
    EXPECT_TRUE(bg.DevelopingBuilding.empty());

    // Kind 0 on floor 1 counts its days down, once a day, and then hands over its card.
    tall->develop(0);
    // With two days to go, the first start counts 2 down to 1 and marks the building as checked.
    // The second start finds the mark and counts nothing. Once the mark is cleared, the third
    // start counts 1 down to 0 and announces the success.
    tall->buDevelopRound = 2;
    tall->thisRoundChecked = false;
    play.lines.clear();
    play.startThisRound();
    EXPECT_TRUE(play.lines.empty());  // one day left: passed over
    EXPECT_EQ(play.actionBars.size(), 1u);
    play.startThisRound();  // the same day: not counted again
    EXPECT_TRUE(play.lines.empty());
    tall->thisRoundChecked = false;  // the next day
    play.startThisRound();
    ASSERT_EQ(play.lines.size(), 1u);
    EXPECT_EQ(play.lines[0].entry, game::_SYS_STR_BUILD_DEVELOP_SUCESS_);
    EXPECT_TRUE(s.hasCard(game::Constants::_DEVELOP_CARD_[0]));
    EXPECT_TRUE(bg.DevelopingBuilding.empty());
}

TEST_F(RoundStart, ADreamingSeatThrowsAtOnceAndAComputerSeatAfterItsDelay) {
    Char& s = seat(1);
    s.currPos = at(1, 2);
    // A dreaming seat gets no action bar: the dice are thrown within the round start itself. The
    // event and the walking state therefore already say dice before anything has landed, and the
    // total is read after the wait.
    s.setStateCount(game::pDREAM, 2);
    play.startThisRound();
    EXPECT_EQ(play.happendEvent_, game::_EVENT_DICE_);
    EXPECT_EQ(s.go_state, _DO_DICE);
    ASSERT_TRUE(landed(h, play));
    EXPECT_GE(gd.steps, 1);
    EXPECT_LE(gd.steps, 6);  // one die while not awake
    EXPECT_EQ(gd.step, gd.steps);
    EXPECT_TRUE(play.isPending(&game::ViewPlay::readyToWalk));
    EXPECT_TRUE(play.actionBars.empty());
}

// The computer's whole turn runs here, from the round start through the throw to the last cell.
// gd.step is counted down to 0 during the walk while gd.steps keeps the thrown total, so the test
// can wait for the one and still check the other.
TEST_F(RoundStart, AComputerRoundThrowsAndWalksToItsLastCell) {
    Char& s = seat(1, true);
    s.currPos = at(1, 6);
    s.direction = game::DIR_UP;
    // The board keeps its own position for the walk, so it has to agree with the cell the seat was
    // just placed on.
    bg.currentPos = s.currPos;
    play.computerPlays = true;
    play.startThisRound();
    // The walk's arrival on its last cell (what happens there is the board's).
    ASSERT_TRUE(h.runUntil([&] { return gd.step == 0 && s.go_state == _DO_WALK_END; }, 10.0))
        << h.failure();
    EXPECT_EQ(play.computerRounds, std::vector<int>{1});
    EXPECT_GE(gd.steps, 1);
    EXPECT_NE(s.currPos.ToString(), "1,6");
    // No event, or the land offer of the last cell, which the computer's decision answers.
    EXPECT_TRUE(play.happendEvent_ == game::_EVENT_NON_ ||
                play.happendEvent_ == game::_EVENT_UPGRADE_LAND_)
        << play.happendEvent_;
}

// ---- hidden characters ----

class HiddenLines : public PlayTest {
protected:
    // Setting the date fixes what the round counts mean: day 1 is 1 January 2026, so the expected
    // stages can be written as plain dates.
    HiddenLines() {
        gd.initGameDate();
        seat(4);
    }
    engine::SealedStore& store() { return *game::GameStores::sealed(); }
    // Speaks for character 38 on the given day and returns the entry of the line. The character is
    // set again before each call. When no line came, the result is -1, which matches no expected
    // entry, rather than a read past the end of the list.
    int speak(int roundCount) {
        gd.roundCount = roundCount;
        play.lines.clear();
        play.hiding_talking = 38;
        play.hiding_char_speak();
        EXPECT_EQ(play.lines.size(), 1u);
        return play.lines.empty() ? -1 : play.lines[0].entry;
    }
};

// The stored number is the map the character waits for. Played on that map, stage 0 moves to 3, 3
// to 15, and 15 to -1, the end. The line stays the same throughout: entry 4000 is 40 times 100.
TEST_F(HiddenLines, GrivellosStageMovesOnByMap) {
    const std::vector<std::pair<int, int>> cases = {{0, 3}, {3, 15}, {15, -1}};
    for (const auto& [level, next] : cases) {
        store().setInt("hiding_char_grivello_condition", level);
        gd.level = static_cast<game::LEVEL_ID>(level);
        play.lines.clear();
        play.hiding_talking = 40;
        play.hiding_char_speak();
        EXPECT_EQ(store().getInt("hiding_char_grivello_condition", -1), next) << level;
        EXPECT_EQ(play.lines, (std::vector<Line>{{53, 4000, 40, -1, {}, 0}}));
    }
}

// The stored text holds the first day of the next month that counts, then the steps taken.
// Speaking on 1 January gives entry 3800, which is 38 times 100 plus 0 steps, and stores 1
// February with 1. Day 75 is 31 + 28 + 16, so 16 March, yet the date stored is 1 April: any day of
// the month will do. The fourth step deletes the key.
TEST_F(HiddenLines, MalthornesStepsCountOnlyInConsecutiveMonths) {
    EXPECT_EQ(speak(1), 3800);  // 1 January
    EXPECT_EQ(store().getString("hiding_char_malthorne_condition"), "2026-02-01-1");
    EXPECT_EQ(speak(32), 3801);  // 1 February
    EXPECT_EQ(speak(75), 3802);  // 16 March
    EXPECT_EQ(store().getString("hiding_char_malthorne_condition"), "2026-04-01-3");
    EXPECT_EQ(speak(91), 3803);  // 1 April: the last step
    EXPECT_FALSE(store().hasKey("hiding_char_malthorne_condition"));

    // A month skipped starts the count again.
    EXPECT_EQ(speak(1), 3800);
    // Day 60 is 1 March, while the stage stored on day 1 waits for February. The old count is
    // dropped, so the entry is 3800 again and the new stage starts at 1.
    EXPECT_EQ(speak(60), 3800);  // March, not February
    EXPECT_EQ(store().getString("hiding_char_malthorne_condition"), "2026-04-01-1");
}

TEST_F(HiddenLines, AMalformedMalthorneStageFallsBackToNoStep) {
    // The texts fail in different ways: no date, no count, month 13, a count that is no number,
    // one too high, one below zero, and a date that is not the first of a month. In each case the
    // character speaks as if nothing were stored, and a proper stage replaces the bad text.
    for (const char* stored : {"garbage", "2026-01-01", "2026-13-01-1", "2026-01-01-x",
                               "2026-01-01-7", "2026-01-01--1", "-", "2026-01-05-2"}) {
        store().setString("hiding_char_malthorne_condition", stored);
        EXPECT_EQ(speak(1), 3800) << stored;
        EXPECT_EQ(store().getString("hiding_char_malthorne_condition"), "2026-02-01-1") << stored;
    }
}

TEST_F(HiddenLines, WithNoHiddenCharacterTheQueueGoesOn) {
    play.hiding_talking = -1;
    play.hiding_char_speak();
    EXPECT_TRUE(play.lines.empty());
    EXPECT_EQ(play.actionBars, std::vector<int>{4});  // empty queue: the round starts
}

// ---- resume, dice ----

TEST_F(RoundStart, TheWalkingStateDecidesHowTheSeatResumes) {
    // A seat in the middle of a walk or at its end continues through goOnMove, one with dice
    // thrown or in _DO_WALK_END_1 starts walking, and a standing seat gets its action bar.
    Char& s = seat(1);
    s.currPos = at(3, 2);
    bg.currentPos = s.currPos;
    struct Case {
        game::DO_STATE_ID state;
        bool goesOn;  // goOnMove rather than a new walk
    };
    for (const Case c : {Case{_DO_WALK, true}, Case{_DO_WALK_END, true}, Case{_DO_DICE, false},
                         Case{_DO_WALK_END_1, false}}) {
        // Both ways of resuming leave startWalking pending, so the log is what tells them apart.
        // It is cleared for each state, and the pending walk is cancelled at the end of the loop,
        // so that no state passes on what the one before it left.
        h.log().clear();
        gd.step = 2;
        s.go_state = c.state;
        play.conti_go_state_check();
        EXPECT_EQ(logged(h, "goOnMove"), c.goesOn) << c.state;
        EXPECT_TRUE(bg.isPending(&BackGroundView::startWalking)) << c.state;
        bg.cancelPending();
    }
    s.go_state = _DO_STAND;
    play.conti_go_state_check();
    EXPECT_EQ(play.actionBars, std::vector<int>{1});
}

TEST_F(RoundStart, TheDicePromptOpensOnlyWhenNoEventIsInProgress) {
    Char& s = seat(1);
    // With a charge in progress the prompt must leave everything alone: the event, the steps and
    // the walk request.
    play.happendEvent_ = game::_EVENT_CHARGE_;
    gd.steps = 0;
    play.startPlayDice();
    EXPECT_EQ(play.happendEvent_, game::_EVENT_CHARGE_);
    EXPECT_EQ(gd.steps, 0);
    EXPECT_FALSE(play.isPending(&game::ViewPlay::readyToWalk));

    play.happendEvent_ = game::_EVENT_NON_;
    // The car gives three dice and the odd mode limits each to 1, 3 or 5, so the total lies
    // between 3 and 15 and is odd, for example 1 + 3 + 5 = 9. The mode holds for one throw and
    // then returns to normal.
    s.setStateCount(game::pCAR, 3);
    gd.diceMode = game::_DICE_ODD_;
    s.isAI = true;  // a human would choose how many of the three dice to throw
    play.startPlayDice();
    EXPECT_EQ(play.happendEvent_, game::_EVENT_DICE_);
    EXPECT_EQ(s.go_state, _DO_DICE);
    ASSERT_TRUE(landed(h, play));
    EXPECT_GE(gd.steps, 3);
    EXPECT_LE(gd.steps, 15);
    EXPECT_EQ(gd.steps % 2, 1);  // three odd faces
    EXPECT_EQ(gd.diceMode, game::_DICE_NORMAL_);
    EXPECT_TRUE(play.isPending(&game::ViewPlay::readyToWalk));
}

TEST_F(RoundStart, AChosenTotalThrowsExactlyThatTotal) {
    seat(1);
    // These totals sit at the edges of what one, two and three dice can show: 6 is the most for
    // one die, 7 needs a second, 12 is the most for two, 13 needs a third, and 18 is the most for
    // three.
    for (const int total : {1, 6, 7, 12, 13, 18}) {
        play.cancelPending(&game::ViewPlay::readyToWalk);
        play.endSelectDiceEvent(total);
        ASSERT_TRUE(landed(h, play)) << total;
        EXPECT_EQ(gd.steps, total);
        EXPECT_EQ(gd.step, total);
        EXPECT_EQ(play.happendEvent_, game::_EVENT_NON_);
    }
    play.cancelPending();
    gd.steps = 0;
    // A total of 0 throws nothing, so the steps stay as they were and no walk is requested.
    play.endSelectDiceEvent(0);
    EXPECT_EQ(gd.steps, 0);
    EXPECT_FALSE(play.isPending(&game::ViewPlay::readyToWalk));
}

// ---- dice end and direction ----

// A T-junction (5,1) opening left, right and down; a crossing (2,4) with a horizontal
// road above it, which does not open back; a jail (7,4) before a dead end; a single transfer
// square (1,1).
const char* const kJunctions = R"(dalbrix-map 1
level 2
text Mini
size 10 6
grid road
..........
.┌───┬──┐.
.│...│..│.
.│─..│..│.
.├┼──┴──x.
.└┘.......
end
grid square
..........
.X........
..........
..........
.......J..
..........
end
grid building
..........
..........
..........
..........
..........
..........
end
grid direction
..........
..........
..........
..........
..........
..........
end
grid land
....................
....................
....................
....................
....................
....................
end
)";

class WalkStart : public PlayTest {
protected:
    WalkStart() : PlayTest(kJunctions) {}
};

// Cells are column and row, counted from 0. The numbers can be read off the map: the corner (1,1)
// opens right and down and gives 1 and 2, while the jail (7,4) has just the road on its left and
// gives 3. getPicRoadDirections and getRoadDirections return the list of ways, checkRoadDirections
// their number.
TEST_F(WalkStart, RoadDirectionsNeedBothSidesOpen) {
    EXPECT_EQ(play.getPicRoadDirections(at(5, 1)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(play.getRoadDirections(at(5, 1)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(play.getPicRoadDirections(at(1, 1)), (std::vector<int>{1, 2}));
    // (2,3) is a horizontal road above the crossing (2,4): no way up from there.
    EXPECT_EQ(play.getPicRoadDirections(at(2, 4)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(play.checkRoadDirections(game::CGPoint(2.7f, 4.2f)), 3);  // cut toward zero
    EXPECT_EQ(play.checkRoadDirections(at(0, 0)), 0);                   // not a road
    EXPECT_EQ(play.checkRoadDirections(at(8, 4)), 0);                   // a dead end is no road
    EXPECT_EQ(play.getPicRoadDirections(at(7, 4)), std::vector<int>{3});
}

// The junction has three ways out. An awake human gets the prompt, and the walk is held back until
// the answer. For a computer seat, and for a human asleep, the walk is requested at once without a
// prompt.
TEST_F(WalkStart, AForkAsksAnAwakeHumanAndNoOneElse) {
    Char& s = seat(1);
    s.currPos = at(5, 1);
    s.direction = game::DIR_RIGHT;
    play.happendEvent_ = game::_EVENT_DICE_;
    gd.step = gd.steps = 2;
    play.readyToWalk();
    EXPECT_EQ(play.happendEvent_, game::_EVENT_NON_);
    EXPECT_EQ(s.go_state, _DO_WALK);
    EXPECT_EQ(play.dirPrompts, std::vector<int>{1});
    EXPECT_FALSE(bg.isPending(&BackGroundView::startWalking));
    EXPECT_TRUE(logged(h, "directions : 1,2,3"));

    for (const bool computer : {true, false}) {
        s.isAI = computer;
        if (!computer) s.setStateCount(game::pSLEEP, 1);
        play.dirPrompts.clear();
        bg.cancelPending();
        gd.step = gd.steps = 2;
        // Facing up, where this junction has no road, the seat cannot simply keep its direction,
        // and the walk must still be requested.
        s.direction = game::DIR_UP;  // not a way out here
        play.readyToWalk();
        EXPECT_TRUE(play.dirPrompts.empty()) << computer;
        EXPECT_TRUE(bg.isPending(&BackGroundView::startWalking)) << computer;
    }
}

TEST_F(WalkStart, AStraightRoadWalksAtOnce) {
    Char& s = seat(1);
    s.currPos = at(3, 1);
    gd.step = gd.steps = 2;
    play.readyToWalk();
    EXPECT_TRUE(play.dirPrompts.empty());
    EXPECT_TRUE(bg.isPending(&BackGroundView::startWalking));
}

TEST_F(WalkStart, ASeatLeavingJailIsAskedOnlyWithTwoWaysOut) {
    // The jail of this map, before a dead end, has one way out: the walk starts at once.
    Char& s = seat(1);
    s.currPos = at(7, 4);
    // The flag alone does not bring up the prompt; the number of ways out counts too, and here it
    // is one.
    s.enableSelectDir = true;
    gd.step = gd.steps = 1;
    play.readyToWalk();
    EXPECT_TRUE(play.dirPrompts.empty());
    EXPECT_TRUE(bg.isPending(&BackGroundView::startWalking));
}

using LoopWalk = PlayTest;

TEST_F(LoopWalk, ASeatLeavingJailOnACornerWithTwoWaysIsAsked) {
    Char& s = seat(1);
    s.currPos = at(8, 6);  // the jail, on a corner
    gd.step = gd.steps = 1;
    play.readyToWalk();
    EXPECT_TRUE(play.dirPrompts.empty());  // not leaving: no choice
    s.enableSelectDir = true;
    // The first call has already requested a walk along the corner, so it is withdrawn before the
    // seat is asked with the flag set.
    bg.cancelPending();
    play.readyToWalk();
    EXPECT_EQ(play.dirPrompts, std::vector<int>{1});
}

TEST_F(LoopWalk, ATransferSquareSendsTheSeatToAnotherOne) {
    Char& s = seat(1);
    // This map has two transfer squares, (3,6) and (5,6), so each sends the seat to the other and
    // a second transfer brings it back.
    s.currPos = at(3, 6);
    play.startTransferPoint();
    EXPECT_EQ(s.currPos.ToString(), "5,6");
    EXPECT_TRUE(bg.isPending(&BackGroundView::stopWalking));
    EXPECT_TRUE(bg.isPending(&BackGroundView::goOnMove));
    play.startTransferPoint();
    EXPECT_EQ(s.currPos.ToString(), "3,6");
}

TEST_F(WalkStart, TheOnlyTransferSquareKeepsTheSeat) {
    Char& s = seat(1);
    s.currPos = at(1, 1);
    play.startTransferPoint();
    EXPECT_EQ(s.currPos.ToString(), "1,1");
    // With nowhere else to go the seat stays, but the move must still be continued, or the turn
    // would stop on this square.
    EXPECT_TRUE(bg.isPending(&BackGroundView::goOnMove));
}

// The monster card's hit line, with character 37 playing alone against the computer:
// the hidden character's step when this month's count allows it, else the round.
class MonsterHunt : public PlayTest {
protected:
    // ownedChars is static and outlives the test, so the whole table is copied here and put back
    // by the destructor. The hunter, character 38, is then marked as not owned, which the step
    // requires.
    MonsterHunt() : owned(game::GameData::ownedChars) {
        gd.initGameDate();
        game::GameData::ownedChars[game::_CHAR_MALTHORNE_] = 0;
        user = &seat(game::_CHAR_PERIBALD_);
        other = &seat(9, true);
    }
    ~MonsterHunt() override { game::GameData::ownedChars = owned; }
    engine::SealedStore& store() { return *game::GameStores::sealed(); }
    // The owner's line of the monster card closes.
    void ownerLineCloses() {
        // The traces of the previous case are cleared before the line's close is called directly,
        // so a table, a speaker or a logged round start seen afterwards comes from this close.
        play.hidingTables.clear();
        h.log().clear();
        play.hiding_talking = -1;
        play.endOfSystemBoard_SYS_TEXT_BEUSE_CARD_WORD_(game::_SYS_TEXT_BEUSE_CARD_WORD_,
                                                        game::_CARD_MONSTER_, 9, -1, {});
    }
    bool roundStarted() { return h.log().contains("endOfSystemBoard -> startThisRound"); }
    std::array<int, 42> owned;
    Char* user = nullptr;
    Char* other = nullptr;
};

// The step asked for is the stored count plus one while the stored month is the current one: in
// January, a count of 2 asks for step 3. With no step due, the close goes on to the round start,
// so a case yields either a table or a started round, not both.
TEST_F(MonsterHunt, TheStepFollowsTheStoredCountOfTheMonth) {
    struct Case {
        const char* stored;  // null: nothing stored
        int step;            // the step asked for; 0: none, the round starts
    };
    const std::vector<Case> cases = {
        {nullptr, 1},         {"2026-01-01-0", 1},
        {"2026-01-01-2", 3},  {"2025-11-01-2", 1},  // an earlier month starts the count again
        {"2026-02-01-1", 0},   // this month's step was taken: the next is due in February
        {"2026-01-01--1", 0},  // the hunt is over for this month
        {"garbage", 1},        // read as nothing stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        store().deleteKey("hiding_char_malthorne_condition");
        if (c.stored) store().setString("hiding_char_malthorne_condition", c.stored);
        ownerLineCloses();
        if (c.step == 0) {
            EXPECT_TRUE(play.hidingTables.empty());
            EXPECT_EQ(play.hiding_talking, -1);
            EXPECT_TRUE(roundStarted());
            continue;
        }
        ASSERT_EQ(play.hidingTables.size(), 1u);
        const engine::JsonValue& t = play.hidingTables[0];
        EXPECT_EQ(t["sel"], "hiding_char_speak");
        EXPECT_EQ(t["target"], "ViewPlay.delegates");
        EXPECT_EQ(t["hiding_step"], c.step);
        EXPECT_EQ(t["hiding_char"], 38);
        EXPECT_EQ(t["speak_charid"], -1);
        // The speaker is set together with the table, because hiding_char_speak, called later,
        // takes the character from this field.
        EXPECT_EQ(play.hiding_talking, game::_CHAR_MALTHORNE_);
        EXPECT_FALSE(roundStarted());
    }
}

// With nothing stored, the table above asks for step 1, so each refusal here comes from the one
// condition its row breaks. Emptying the computer list, for instance, turns seat 9 into a second
// person.
TEST_F(MonsterHunt, NoStepForAnotherCharacterAComputerSeatTwoPeopleOrAnOwnedHunter) {
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"owned", [] { game::GameData::ownedChars[game::_CHAR_MALTHORNE_] = 1; }},
        {"two people", [this] { gd.aiCharId.clear(); }},
        {"computer", [this] { gd.aiCharId.push_back(game::_CHAR_PERIBALD_); }},
        {"another character", [this] { user->_id = 12; }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        const auto ai = gd.aiCharId;
        store().deleteKey("hiding_char_malthorne_condition");
        change();
        ownerLineCloses();
        EXPECT_TRUE(play.hidingTables.empty());
        EXPECT_EQ(play.hiding_talking, -1);
        EXPECT_TRUE(roundStarted());
        // The three changes are undone whatever the row did, so the next row again breaks a single
        // condition.
        game::GameData::ownedChars[game::_CHAR_MALTHORNE_] = 0;
        gd.aiCharId = ai;
        user->_id = game::_CHAR_PERIBALD_;
    }
}

}  // namespace playtest
