// The mini-game framework: opening by id, the common states and timings, the hand-over of
// the result on closing, practice, the menu, the computer results and the advert's chance.

#include <algorithm>
#include <set>

#include "MiniGameFixture.h"
#include "game/data/Constants.h"
#include "game/data/GameData.h"
#include "game/minigames/AngelCoinGame.h"
#include "game/minigames/GuessRabbitGame.h"
#include "game/minigames/LittleGameView.h"
#include "game/minigames/MatchCardGame.h"
#include "game/minigames/RouletteGame.h"
#include "game/minigames/ShootGodGame.h"

namespace minigametest {
namespace {

using game::LittleGameBase;

TEST_F(MiniGameTest, AnIdOutsideOneToFiveOpensNothingAndGivesNoResult) {
    for (const int id : {-1, 0, 6, 45}) {
        EXPECT_EQ(LittleGameBase::create(id), nullptr) << id;
        // For an unknown id the computer's result is an empty optional, which differs from a
        // result of 0.
        EXPECT_FALSE(LittleGameBase::AI_PLAY(id).has_value()) << id;
        root->playGame(id);
    }
    EXPECT_EQ(LittleGameBase::staticView, nullptr);
    // Not only is no view set: the play object has not been given a game component either.
    EXPECT_EQ(play->getComponent("AngelCoinGame"), nullptr);
}

TEST_F(MiniGameTest, CreateOpensTheClassOfTheIdAndReusesTheView) {
    const char* classes[] = {"AngelCoinGame", "ShootGodGame", "GuessRabbitGame", "MatchCardGame",
                             "RouletteGame"};
    for (int id = 1; id <= 5; ++id) {
        LittleGameBase* g = LittleGameBase::create(id);
        ASSERT_NE(g, nullptr);
        EXPECT_STREQ(g->className(), classes[id - 1]);
        EXPECT_EQ(g->gameId, id);
        EXPECT_EQ(LittleGameBase::staticView, g);
        EXPECT_EQ(g->image_folder, "littlegame");
        // A second call must return the view that is already there, and not add another component
        // of the same class.
        EXPECT_EQ(LittleGameBase::create(id), g);  // the same view again
    }
}

TEST_F(MiniGameTest, RandomPlayersAreEnabledCharactersAndAtMostFour) {
    // No record of owned characters yet: the first character plays, with no rivals.
    game::GameData::ownedChars.fill(0);
    EXPECT_EQ(LittleGameBase::randomPlayerId(), 0);
    EXPECT_TRUE(LittleGameBase::randomPlayerIds().empty());
    // Six owned characters, more than the limit of four, so the check below really meets the cut
    // and not just a short list.
    for (const int id : {1, 3, 4, 5, 11, 20})
        game::GameData::ownedChars[static_cast<std::size_t>(id)] = 1;
    const std::vector<int> enabled = root->gamedata->getEnablePlayChars();
    ASSERT_GE(enabled.size(), 6u);
    // The choice is random, so it is repeated; a single draw could satisfy the checks by luck.
    for (int i = 0; i < 50; ++i) {
        const std::vector<int> ids = LittleGameBase::randomPlayerIds();
        EXPECT_LE(ids.size(), 4u);
        EXPECT_EQ(ids.size(), std::min<std::size_t>(4, enabled.size()));
        for (const int id : ids)
            EXPECT_NE(std::find(enabled.begin(), enabled.end(), id), enabled.end());
        const int one = LittleGameBase::randomPlayerId();
        EXPECT_NE(std::find(enabled.begin(), enabled.end(), one), enabled.end());
    }
    // A lone character has no rivals: init takes the player out of the list.
    auto& g = open<game::ShootGodGame>(2);
    g.init(7, {7}, true);
    EXPECT_EQ(g.playerId, 7);
    EXPECT_TRUE(g.playerIds.empty());
    g.init(7, {3, 7, 9, 7}, true);  // the first occurrence only
    EXPECT_EQ(g.playerIds, (std::vector<int>{3, 9, 7}));
}

TEST_F(MiniGameTest, PracticeRunsThroughTheCommonStatesAndAsksToPlayAgain) {
    auto& g = open<game::AngelCoinGame>(1);
    EXPECT_TRUE(g.isPractice);
    EXPECT_EQ(g.state, game::STATE_HINT);
    frames(1);
    EXPECT_TRUE(drawn("lg1_how"));
    EXPECT_EQ(g.timeStamp, 30);          // the board shows the limit until play starts
    // Set after opening, because opening picks the mode and with it the chance of a bomb. A bomb
    // would end the game early and the time-up path would not be reached.
    game::AngelCoinGame::BOMB_PROB = 0;  // coins only: the time runs out
    tap(480, 320);
    EXPECT_EQ(sounds("Effect 00001"), 1u);
    EXPECT_EQ(g.state, game::STATE_READY);
    EXPECT_TRUE(drawn("lg_ready"));
    ASSERT_TRUE(h->runUntil([&] { return g.state == game::STATE_PLAY; }, 5.0));
    frames(1);
    EXPECT_TRUE(drawn("lg_start"));
    EXPECT_EQ(g.timeStamp, 30);
    // Of the 10.2 s about 9.7 are counted, which leaves some 20.3, shown as the whole number 20.
    seconds(10.2);  // the count starts 0.5 s after play
    EXPECT_EQ(g.timeStamp, 20);
    ASSERT_TRUE(h->runUntil([&] { return g.state == game::STATE_TIMEUP; }, 25.0));
    EXPECT_LE(g.timeStamp, 0);
    EXPECT_EQ(sounds("Effect 00042"), 1u);
    frames(1);
    EXPECT_TRUE(drawn("lg_times_up"));
    seconds(3.1);
    EXPECT_TRUE(drawn("lg1_ask_board"));
    seconds(10);  // a player who never taps stays on the ask board
    EXPECT_TRUE(g.enabled());
    EXPECT_TRUE(drawn("lg1_ask_board"));

    // Play again: a new game from the ready banner, in the same view.
    const game::Rect board{480 - 210, 320 - 120, 420, 240};
    // The middle of the left button: 270 + 32 + 80 = 382 and 200 + 94 + 40 = 334. The right button
    // used further down lies 200 to the right, at 582.
    tap(board.x + 32 + 80, board.y + 94 + 40);
    EXPECT_EQ(g.state, game::STATE_READY);
    EXPECT_EQ(g.score, 0);
    ASSERT_TRUE(h->runUntil([&] { return g.state == game::STATE_PLAY; }, 5.0));
    // Playing again picks a mode anew and may overwrite the value set before, so it is set once
    // more.
    game::AngelCoinGame::BOMB_PROB = 0;
    ASSERT_TRUE(h->runUntil([&] { return g.state == game::STATE_TIMEUP; }, 35.0));
    seconds(3.1);
    tap(board.x + 232 + 80, board.y + 94 + 40);  // leave
    // The game stops playing with the tap, but its view is looked at only after some more frames,
    // when the leaving transition is over.
    EXPECT_FALSE(g.isPlaying);
    frames(10);
    EXPECT_FALSE(g.enabled());
    EXPECT_TRUE(viewPlay->rewards.empty());  // practice hands nothing over
}

TEST_F(MiniGameTest, OnTheBoardTheGameClosesByItselfAndHandsItsResultOver) {
    enterPlayState();
    // Must come before the opening, which takes the player from the current seat at that moment.
    viewPlay->seatChar = 12;
    auto& g = open<game::ShootGodGame>(2);
    EXPECT_FALSE(g.isPractice);
    EXPECT_EQ(g.playerId, 12);
    startPlay(g);
    ASSERT_TRUE(h->runUntil([&] { return g.state == game::STATE_TIMEUP; }, 35.0));
    // Written after the time is up and still found in the result below: the score is read when the
    // game closes, not when the time ends.
    g.score = 15;  // what the hits came to (none are made here)
    // Stops just short of the closing, so the checks below see the game still open and nothing
    // handed over yet.
    seconds(2.9);
    EXPECT_TRUE(g.enabled());
    EXPECT_TRUE(viewPlay->rewards.empty());
    ASSERT_TRUE(h->runUntil([&] { return !g.enabled(); }, 1.0));  // no ask board
    EXPECT_FALSE(drawn("lg2_ask_board"));
    ASSERT_EQ(viewPlay->rewards.size(), 1u);
    EXPECT_EQ(viewPlay->rewards[0], "2;15");
    seconds(5);
    EXPECT_EQ(viewPlay->rewards.size(), 1u);  // once
}

TEST_F(MiniGameTest, OnTheBoardWithoutACurrentSeatNothingOpens) {
    enterPlayState();
    viewPlay->seatChar = -1;
    root->playGame(4);
    EXPECT_EQ(LittleGameBase::staticView, nullptr);
    EXPECT_EQ(play->getComponent("MatchCardGame"), nullptr);
    // The refusal is not silent: the log names the game that could not open.
    EXPECT_GE(h->log().count("playGame: no current seat for mini-game 4"), 1u);
}

TEST_F(MiniGameTest, ModesAlternateAcrossOpeningsAndPlayAgain) {
    auto& shoot = open<game::ShootGodGame>(2);
    EXPECT_EQ(game::ShootGodGame::GAME_MODE, 2);  // the first game after the app starts
    EXPECT_FLOAT_EQ(game::ShootGodGame::MAX_WAIT_TIME, 1.0f);
    // Opening the same game again while its view is still there also moves on to the other mode.
    root->playGame(2);
    EXPECT_EQ(game::ShootGodGame::GAME_MODE, 1);
    EXPECT_FLOAT_EQ(game::ShootGodGame::MOVE_TIME, 0.4f);
    (void)shoot;

    open<game::GuessRabbitGame>(3);
    EXPECT_EQ(game::GuessRabbitGame::BOX_NUM, 5);
    root->playGame(3);
    EXPECT_EQ(game::GuessRabbitGame::BOX_NUM, 3);
    // The smaller game offers two prizes to choose from.
    EXPECT_EQ(game::GuessRabbitGame::LEVEL_MAX, 2);

    auto& cards = open<game::MatchCardGame>(4);
    EXPECT_EQ(game::MatchCardGame::CARD_NUM, 20);
    EXPECT_EQ(cards.timeLimit, 30);
    root->playGame(4);
    EXPECT_EQ(game::MatchCardGame::CARD_NUM, 12);
    // The time follows the deal: 15 s for 12 cards and 30 s for 20.
    EXPECT_EQ(cards.timeLimit, 15);
    cards.initGame();  // what play-again runs
    EXPECT_EQ(game::MatchCardGame::CARD_NUM, 20);
}

TEST_F(MiniGameTest, ComputerResultsFollowEachGamesRule) {
    std::set<int> one, two, three, five;
    std::size_t cardsDrawn = 0;
    // Enough draws to see whole ranges. With even odds one of 65 values would stay unseen with a
    // chance of (64/65) to the power of 2000, less than 1 in 10 to the power of 13.
    for (int i = 0; i < 2000; ++i) {
        one.insert(std::stoi(std::get<std::string>(*LittleGameBase::AI_PLAY(1))));
        two.insert(std::stoi(std::get<std::string>(*LittleGameBase::AI_PLAY(2))));
        three.insert(std::stoi(std::get<std::string>(*LittleGameBase::AI_PLAY(3))));
        five.insert(std::stoi(std::get<std::string>(*LittleGameBase::AI_PLAY(5))));
        // The card game gives a list of card ids where the other four give a text. Asking a
        // variant for the wrong one of its types throws, so the kind of each result is tested
        // along with its value.
        const auto cards = std::get<std::vector<int>>(*LittleGameBase::AI_PLAY(4));
        ASSERT_GE(cards.size(), 1u);
        ASSERT_LE(cards.size(), 5u);
        cardsDrawn += cards.size();
        for (const int c : cards) {
            ASSERT_GE(c, 0);
            ASSERT_LT(c, 48);
            const int price = game::Constants::_CARD_PRICE_[static_cast<std::size_t>(c)];
            EXPECT_GT(price, 0);
            EXPECT_LT(price, 70);
        }
    }
    EXPECT_EQ(*one.begin(), 5);
    EXPECT_EQ(*one.rbegin(), 69);
    EXPECT_EQ(one.size(), 65u);  // every value from 5 to 69
    // The multiples of 5 from 10 to 75 number (75 - 10) / 5 + 1 = 14. Together with the three
    // checks below this means that none of them is missing.
    EXPECT_EQ(two.size(), 14u);
    EXPECT_EQ(*two.begin(), 10);
    EXPECT_EQ(*two.rbegin(), 75);
    for (const int v : two) EXPECT_EQ(v % 5, 0);
    EXPECT_EQ(three, (std::set<int>{10, 30, 50, 80, 100}));
    EXPECT_EQ(five.size(), 12u);
    EXPECT_TRUE(five.count(802));
    // Each draw gives at least one card, so 2000 would be reached in any case; more than 4000 asks
    // for over two cards a draw on average.
    EXPECT_GT(cardsDrawn, 2000u * 2);  // about three on average
}

TEST_F(MiniGameTest, TheCardDrawOfTheComputerAlwaysEnds) {
    // Only cards priced above 0 and below 70 count, and the rule table holds such cards.
    int allowed = 0;
    for (int c = 0; c < 48; ++c) allowed += game::MatchCardGame::aiCardAllowed(c) ? 1 : 0;
    EXPECT_GT(allowed, 0);
    EXPECT_FALSE(game::MatchCardGame::aiCardAllowed(0));   // 200
    EXPECT_FALSE(game::MatchCardGame::aiCardAllowed(26));  // 0
    EXPECT_FALSE(game::MatchCardGame::aiCardAllowed(19));  // 70
    // The ids run from 0 to 47. One step outside at either end must answer false and not reach
    // into the price table.
    EXPECT_FALSE(game::MatchCardGame::aiCardAllowed(-1));
    EXPECT_FALSE(game::MatchCardGame::aiCardAllowed(48));
    EXPECT_TRUE(game::MatchCardGame::aiCardAllowed(1));  // 35
}

TEST_F(MiniGameTest, TheFullScreenAdvertShowsAtAChanceOf31In100) {
    auto& g = open<game::RouletteGame>(5);
    EXPECT_GE(ads->loads, 1);  // the creation step asked for one
    constexpr int kTries = 2000;
    // The fake advert stays loaded after a show, so each try can show again and the count depends
    // on the chance alone.
    for (int i = 0; i < kTries; ++i) g.showInterstitialAd();
    // At 31 in 100 some 620 shows are expected, with a standard deviation near 21. The bounds of
    // 520 and 720 lie almost five deviations away.
    EXPECT_GT(ads->shows, kTries * 26 / 100);
    EXPECT_LT(ads->shows, kTries * 36 / 100);
    // Its close resumes nothing on the board.
    enterPlayState();
    // Set by hand to stand for an advert opened from a mini-game. Its close must clear the flag
    // without calling goOnBufferEvent.
    root->littleGameAdvert = true;
    ads->closed();
    frames(2);
    EXPECT_EQ(viewPlay->goOns, 0);
    EXPECT_FALSE(root->littleGameAdvert);

    const int before = ads->shows;
    auto* platform = h->rt().services().find<engine::Platform>();
    ASSERT_NE(platform, nullptr);
    platform->facts.advertsAvailable = false;
    // At the usual chance 200 tries would bring about 62 shows, so an unchanged count cannot be
    // put down to luck.
    for (int i = 0; i < 200; ++i) g.showInterstitialAd();
    EXPECT_EQ(ads->shows, before);  // not where adverts cannot show
}

TEST_F(MiniGameTest, TheMenuOpensEachGameAndItsBackKeyLeaves) {
    EXPECT_TRUE(root->setState(game::LITTLEGAME));
    frames(15);
    game::LittleGameView* menu = game::LittleGameView::delegates();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(drawn("menu_gamebtn1"));
    EXPECT_TRUE(drawn("menu_gamebtn5"));
    // Where the five buttons stand (0.9 of the 260 x 200 pictures; a = 221).
    const float top = 300, low = 300 + 180;
    // The outer columns are 480 - 221 = 259 and 480 + 221 = 701. A button is 0.9 * 260 = 234 wide,
    // so the upper outer ones are centred half of that, 117, further out, at 142 and 818. The
    // lower row is 0.9 * 200 = 180 further down.
    const game::Vector2 centres[] = {
        {259 - 117, top}, {480, top}, {701 + 117, top}, {259, low}, {701, low}};
    const char* classes[] = {"AngelCoinGame", "ShootGodGame", "GuessRabbitGame", "MatchCardGame",
                             "RouletteGame"};
    for (int i = 0; i < 5; ++i) {
        // The recorder keeps counting through the whole test, so each click is checked against the
        // count just before its tap.
        const std::size_t clicks = sounds("Effect 00002");
        tap(centres[i].x, centres[i].y);
        EXPECT_EQ(sounds("Effect 00002"), clicks + 1);
        ASSERT_NE(LittleGameBase::staticView, nullptr);
        EXPECT_STREQ(LittleGameBase::staticView->className(), classes[i]);
        EXPECT_TRUE(LittleGameBase::staticView->isPractice);
        frames(15);
        // Left without a transition, so that the menu is free for the next button after a few
        // frames.
        LittleGameBase::staticView->exitViewWithAnimation(game::BasicView::Transition::None);
        frames(3);
    }
    // The back key in a game changes nothing; in the menu it asks for the main menu.
    root->playGame(1);
    frames(15);
    h->back();
    frames(2);
    EXPECT_TRUE(LittleGameBase::staticView->enabled());
    LittleGameBase::staticView->exitViewWithAnimation(game::BasicView::Transition::None);
    frames(3);
    const std::size_t clicks = sounds("Effect 00002");
    h->back();
    frames(2);
    // The click is the sign that the menu has taken the key.
    EXPECT_EQ(sounds("Effect 00002"), clicks + 1);
}

}  // namespace
}  // namespace minigametest
