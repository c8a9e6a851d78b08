// The victory show, the reward rule, the game-over log and the count-up of the reward.

#include "FakeDialogPlay_b.h"
#include "game/dialogs/GameOverView.h"
#include "game/online/GiftTime.h"

namespace bankdialogtest {
namespace {

using game::GameOverOnline;
using game::GameoverRewardView;
using game::GameOverView;

class VictoryTest : public DialogTest {
protected:
    // Tests lean on these values: game id 4 is the one checked for a reward, and round 45 is what
    // the log turns into months.
    VictoryTest() {
        gd->level = game::_LEVEL_MINI_;
        gd->uniqueGameId = 4;
        gd->roundCount = 45;
    }
    // A single human seat (id 2) that wins against a computer seat.
    game::Char& singleHumanWins() {
        // The reference is used after a second seat is added, so adding seats must not move the
        // existing ones.
        game::Char& w = seat(2);
        seat(7, true);
        w.money = 50000;
        w.cardPoint = 12;
        return w;
    }
    // Waits just past the 6.6 s show. The result can be null: with an upload hook installed, the
    // reward view is not created until the server's answer arrives.
    GameoverRewardView* showAndWait() {
        GameOverView::create();
        h.advance(6.7);
        return GameoverRewardView::delegates();
    }
    std::string field(const game::GameOverFields& log, const std::string& key) {
        for (const auto& [k, v] : log)
            if (k == key) return v;
        return "<none>";
    }
};

TEST(RewardCount, StepsAreDecreasingPowersOfTen) {
    // Repeats the count as the view would, keeping the running totals. A step of 0 ends the loop,
    // so countStep must return 0 once the earned sum is reached, or this would never finish.
    const auto run = [](int earn) {
        std::vector<int> seen;
        int added = 0;
        while (int step = GameoverRewardView::countStep(added, earn)) {
            added += step;
            seen.push_back(added);
        }
        return seen;
    };
    const std::vector<int> s1234 = run(1234);
    // Guards the slice below, which would run past the end of a shorter list. For 1234 the steps
    // are one 1000, two 100s, three 10s and four 1s.
    ASSERT_GE(s1234.size(), 7u);
    EXPECT_EQ((std::vector<int>(s1234.begin(), s1234.begin() + 7)),
              (std::vector<int>{1000, 1100, 1200, 1210, 1220, 1230, 1231}));
    EXPECT_EQ(s1234.back(), 1234);
    // An exact power of ten isn't added in one jump: 1000 counts up in ten steps of 100. A reward
    // of 1 has no smaller step, so it takes a single one.
    const std::vector<int> s1000 = run(1000);
    EXPECT_EQ(s1000.front(), 100);
    EXPECT_EQ(s1000.size(), 10u);
    EXPECT_EQ(run(1), std::vector<int>{1});
    EXPECT_EQ(run(200), (std::vector<int>{100, 200}));
    EXPECT_TRUE(run(0).empty());
}

TEST_F(VictoryTest, TheShowTakesSixPointSixSecondsAndClearsTheBoard) {
    singleHumanWins();
    GameOverView::create();
    GameOverView& v = *GameOverView::delegates();
    EXPECT_EQ(musics("Effect 00062"), 1u);
    // Times add up over the test: 2.05 s here, 3.75 s after the next advance and 6.75 s at the
    // end. The reward view must be absent at the second point and present at the last.
    h.advance(2.05);
    EXPECT_EQ(v.coinState, 3);
    EXPECT_EQ(v.viewState, 1);
    h.advance(1.7);
    EXPECT_EQ(v.viewState, 5);
    EXPECT_EQ(effects("Y-1c68a"), 1u);
    // The drawn list comes from a rendered frame, so one is run before the images are searched.
    h.frames(1);
    EXPECT_NE(test::findImage(drawn(), "bank_player3@2x.png"), nullptr);
    EXPECT_NE(test::findImage(drawn(), "player8_4@2x.png"), nullptr);  // the other seat
    EXPECT_EQ(GameoverRewardView::delegates(), nullptr);
    h.advance(3);
    EXPECT_NE(GameoverRewardView::delegates(), nullptr);
}

TEST_F(VictoryTest, AGameWithTwoHumansGetsOnlyTheWayOut) {
    seat(2);
    seat(3);
    GameoverRewardView* r = showAndWait();
    ASSERT_NE(r, nullptr);
    // A reward of -1 means none is granted. With two human seats the map isn't completed either,
    // and the game id stays rewardable.
    EXPECT_EQ(r->reward, -1);
    EXPECT_FALSE(gd->completeLevel[game::_LEVEL_MINI_]);
    EXPECT_TRUE(gd->isRewardableGameID(4));
    h.frames(1);
    EXPECT_NE(test::findImage(drawn(), "end_ok@2x.png"), nullptr);
    EXPECT_EQ(test::findImage(drawn(), "end_report@2x.png"), nullptr);
}

TEST_F(VictoryTest, AComputerWinnerGetsNoReward) {
    seat(2);
    seat(7, true);
    // Makes the second seat added, the computer's, the winner. The human seat is still in the
    // game, so the refusal depends on who won.
    vp->current = 1;
    GameoverRewardView* r = showAndWait();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->reward, -1);
    EXPECT_FALSE(gd->completeLevel[game::_LEVEL_MINI_]);
}

TEST_F(VictoryTest, AnAlreadyRewardedGameIsNotRewardedAgain) {
    singleHumanWins();
    gd->recordGameID(4);
    int uploads = 0;
    // The hook holds a reference to a local counter, so it may only be called while this test is
    // running. The same goes for the hooks in the later tests.
    GameOverOnline::uploadGOLog = [&uploads](const game::GameOverFields&) { ++uploads; };
    GameoverRewardView* r = showAndWait();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->reward, -1);
    EXPECT_EQ(uploads, 0);
}

TEST_F(VictoryTest, OfflineTheMapIsCompletedButTheGameStaysRewardable) {
    game::Char& w = singleHumanWins();
    GameoverRewardView* r = showAndWait();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->reward, -1);
    EXPECT_EQ(r->rate, 0);
    EXPECT_TRUE(gd->completeLevel[game::_LEVEL_MINI_]);
    EXPECT_TRUE(gd->isRewardableGameID(4));
    // With no upload hook set, the log is kept together with its game id for a later attempt.
    // Completing the map does not wait for that, but marking the game as rewarded does.
    ASSERT_TRUE(GameOverView::pendingLog.has_value());
    EXPECT_EQ(GameOverView::pendingGameId, 4);
    EXPECT_EQ(field(*GameOverView::pendingLog, "property"), std::to_string(w.getTotalProperty()));
    EXPECT_EQ(field(*GameOverView::pendingLog, "cardpoint"), "12");
    EXPECT_EQ(field(*GameOverView::pendingLog, "initmoney"), "100000");
}

TEST_F(VictoryTest, TheLogCarriesTheGameAndTheMonthsPlayed) {
    // These two values become the second and third parts of the "ways" field, which is joined with
    // slashes.
    gd->winCondition = 3000000;
    gd->gameTime = -1;
    game::GameOverFields log = GameOverView::buildLog(777, 3);
    const std::string ways = field(log, "ways");
    EXPECT_EQ(ways.rfind("2/3000000/-1/", 0), 0u) << ways;
    // The prefix checked above is 13 characters long (1 + 1 + 7 + 1 + 2 + 1), so the rest of the
    // string is the time stamp.
    EXPECT_EQ(ways.substr(13), std::to_string(game::GiftTime::now()));
    EXPECT_EQ(field(log, "months"), "1");  // day 45 of a calendar starting on 1 January
    EXPECT_EQ(field(log, "property"), "777");
    EXPECT_EQ(field(log, "cardpoint"), "3");
}

TEST_F(VictoryTest, OnlyAGrantRecordsTheGameAsRewarded) {
    singleHumanWins();
    std::vector<game::GameOverFields> sent;
    GameOverOnline::uploadGOLog = [&sent](const game::GameOverFields& log) { sent.push_back(log); };
    showAndWait();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(GameoverRewardView::delegates(), nullptr);  // waiting for the server
    // A failed answer still opens the reward view, with -1, so the player isn't left waiting. The
    // log stays pending and the game rewardable, which is what lets the next call succeed.
    GameOverView::logAnswered(false, 0, 0);               // a failed request
    ASSERT_NE(GameoverRewardView::delegates(), nullptr);
    EXPECT_EQ(GameoverRewardView::delegates()->reward, -1);
    EXPECT_TRUE(gd->isRewardableGameID(4));
    EXPECT_TRUE(GameOverView::pendingLog.has_value());
    // Only a granted answer records the game id and drops the pending log. The view is fetched
    // from the delegate again here instead of being kept from before.
    GameOverView::logAnswered(true, 300, 1.5f);  // the retry is granted
    EXPECT_FALSE(gd->isRewardableGameID(4));
    EXPECT_FALSE(GameOverView::pendingLog.has_value());
    EXPECT_EQ(GameoverRewardView::delegates()->reward, 300);
}

TEST_F(VictoryTest, ARewardAtARateCountsItsBaseInRed) {
    GameoverRewardView::create(300, 1.5f);
    GameoverRewardView& r = *GameoverRewardView::delegates();
    // The count runs over the base, not the total: 300 / 1.5 = 200. The rate is shown in the label
    // once the base is complete.
    EXPECT_EQ(r.earn, 200);
    EXPECT_EQ(r.numColor.r, 1);
    EXPECT_EQ(r.numColor.g, 0);
    // Each wait of 0.12 s covers one step, here 100. The longer wait further down shows that the
    // count stops at 200 instead of running on towards 300.
    h.advance(0.12);
    EXPECT_EQ(r.added, 100);
    h.advance(0.12);
    EXPECT_EQ(r.added, 200);
    h.advance(0.5);
    EXPECT_EQ(r.added, 200);
    EXPECT_TRUE(hasLabel("200 x1.5 = 300"));
}

TEST_F(VictoryTest, ARewardOfOneShowsAfterTheFirstStep) {
    GameoverRewardView::create(1, 1);
    GameoverRewardView& r = *GameoverRewardView::delegates();
    EXPECT_EQ(r.numColor.r, 0);
    h.advance(0.12);
    EXPECT_EQ(r.added, 1);
    EXPECT_TRUE(hasLabel("1"));
}

TEST_F(VictoryTest, OkEndsTheGameAndReturnsToTheMenu) {
    seat(2);
    seat(3);
    // Starts from a value other than -1, so that the reset made by the button can be seen.
    gd->contiGameId = 0;
    showAndWait();
    h.frames(1);
    ASSERT_TRUE(tapImage("end_ok"));
    h.advance(0.2);
    EXPECT_EQ(gd->contiGameId, -1);
    EXPECT_EQ(root->nowState, game::MENU);
    EXPECT_FALSE(GameOverView::delegates()->enabled());
}

TEST_F(VictoryTest, TheHiddenHuntRunsBeforeTheRewardRequest) {
    gd->level = game::_LEVEL_ANTARCTICA_;
    // The character is marked as not owned before the show starts, so that the hunt for it can
    // take place.
    game::GameData::ownedChars[game::_CHAR_TWESTRIL_] = 0;
    seat(game::_CHAR_MALTHORNE_);
    seat(7, true);
    game::GameOverFields hunt;
    engine::Behaviour* target = nullptr;
    // Stands in for the server's hunt: it keeps the fields and the behaviour to call back, and
    // doesn't answer. That leaves the game waiting, so the test can check that no upload has
    // happened yet.
    GameOverOnline::updateCollectionHidingChar = [&](const game::GameOverFields& t,
                                                     engine::Behaviour& who) {
        hunt = t;
        target = &who;
    };
    int uploads = 0;
    GameOverOnline::uploadGOLog = [&uploads](const game::GameOverFields&) { ++uploads; };
    showAndWait();
    EXPECT_EQ(field(hunt, "sel"), "goGetCoin");
    EXPECT_EQ(field(hunt, "hiding_char"), "39");
    EXPECT_EQ(uploads, 0);
    // Must hold before the next line, which calls through this pointer. The callback name is the
    // same text that was sent in the "sel" field.
    ASSERT_EQ(target, GameOverView::delegates());
    ASSERT_TRUE(target->callNow("goGetCoin"));  // the hunt's end calls back by name
    EXPECT_EQ(uploads, 1);
}

}  // namespace
}  // namespace bankdialogtest
