// The five games' own rules, played headless frame by frame with scripted taps and tilt.

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "MiniGameFixture.h"
#include "engine/gui/DrawList.h"
#include "engine/gui/Gui.h"
#include "game/minigames/AngelCoinGame.h"
#include "game/minigames/GuessRabbitGame.h"
#include "game/minigames/MatchCardGame.h"
#include "game/minigames/RouletteGame.h"
#include "game/minigames/ShootGodGame.h"

namespace minigametest {
namespace {

using game::MovingView;

// ---- Angel coin ---------------------------------------------------------------------------------

MovingView itemAt(game::Vector2 at, bool bomb, float value) {
    // The value travels in w: an item made with 5 adds 5 to the coins when it is caught.
    MovingView m;
    m.center = at;
    m.isBomb = bomb;
    m.w = value;
    m.image = bomb ? "lg1_bomb_big" : "lg1_money";
    m.vy = 300;
    return m;
}

TEST_F(MiniGameTest, AngelCoinCatchesCoinsAndABombEndsTheGameAtOnce) {
    auto& g = open<game::AngelCoinGame>(1);
    startPlay(g);
    g.nextTime = 1e9;  // no drops of its own
    g.fallingItems.clear();
    // Items set on the player's own centre touch it at once, so a single frame is enough for the
    // catch and no fall has to be timed.
    const game::Vector2 at = g.playerSprite.center;
    g.fallingItems.push_back(itemAt(at, false, 5));
    frames(1);
    EXPECT_EQ(g.coins, 5);
    EXPECT_EQ(sounds("ding"), 1u);
    EXPECT_TRUE(g.fallingItems.empty());

    // A coin, a bomb and a coin reach the player in one frame: only the first counts.
    g.fallingItems = {itemAt(at, false, 1), itemAt(at, true, 0), itemAt(at, false, 50)};
    frames(1);
    EXPECT_EQ(g.state, game::STATE_TIMEUP);
    EXPECT_TRUE(g.playerSprite.isBomb);
    // 5 from the first catch plus 1. The 50 stands after the bomb in the list and is not added, so
    // the order of the three items matters.
    EXPECT_EQ(g.coins, 6);
    EXPECT_EQ(g.score, 6);
    EXPECT_EQ(sounds("Effect 00067"), 1u);
    EXPECT_EQ(sounds("Effect 00042"), 0u);  // no time-up sound after a bomb
    frames(1);
    EXPECT_TRUE(drawn("lg_gameover"));
    EXPECT_TRUE(drawn("lg1_player_1_3") ||
                drawn("lg1_player_" + std::to_string(g.playerId + 1) + "_3"));
    // The later coin keeps falling, uncaught; the bomb explodes and goes.
    ASSERT_TRUE(h->runUntil([&] { return g.fallingItems.empty(); }, 3.0));
    EXPECT_EQ(g.coins, 6);
    const game::Vector2 frozen = g.playerSprite.center;
    // A full tilt would move a running player. It is applied only now, after the hit, to show that
    // the position no longer answers to it.
    h->backend().setTilt(1, 0);
    frames(10);
    EXPECT_EQ(g.playerSprite.center, frozen);  // the hit player does not move
}

TEST_F(MiniGameTest, AngelCoinRunnerFollowsTheTiltOrTheFingerAtMost600) {
    auto& g = open<game::AngelCoinGame>(1);
    startPlay(g);
    g.nextTime = 1e9;
    struct Case {
        float tilt;
        float vx;
    };
    // The expected speed is the tilt times 1000, held between -600 and 600: 0.3 gives 300 and
    // -0.45 gives -450, while 1.0 would give 1000 and is cut to 600.
    for (const Case c : {Case{0, 0}, Case{0.3f, 300}, Case{0.6f, 600}, Case{1.0f, 600},
                         Case{-0.45f, -450}, Case{-2, -600}}) {
        // Put back to the same place before each case, so that the run of one case does not carry
        // over into the next.
        g.playerSprite.center.x = 480;
        h->backend().setTilt(c.tilt, 0);
        frames(2);
        EXPECT_FLOAT_EQ(g.playerSprite.vx, c.vx) << c.tilt;
    }
    h->backend().setTilt(0, 0);
    g.playerSprite.center.x = 480;
    h->press(700, 400);  // a finger: its x less the player's, at most 600
    frames(2);
    // The distance starts at 700 - 480 = 220 and can shrink as the player runs towards the finger,
    // so the test checks the sign and the limit rather than an exact speed.
    EXPECT_GT(g.playerSprite.vx, 0);
    EXPECT_LE(g.playerSprite.vx, 600);
    EXPECT_LT(g.playerSprite.scale, 0);  // facing right
    h->release(700, 400);
    h->backend().setTilt(-1, 0);
    seconds(3);
    EXPECT_FLOAT_EQ(g.playerSprite.center.x, 100);  // kept on the screen
}

TEST_F(MiniGameTest, AngelCoinDevilGamesAreMostlyBombsWithRicherCoins) {
    auto& g = open<game::AngelCoinGame>(1);
    int devils = 0;
    for (int i = 0; i < 1000; ++i) {
        g.decideMode();
        // The settings are static and are written again by decideMode, so each pass has to read
        // them right after its own call.
        if (game::AngelCoinGame::GAME_MODE == 2) {
            ++devils;
            EXPECT_FLOAT_EQ(game::AngelCoinGame::BOMB_PROB, 0.9f);
            EXPECT_EQ(game::AngelCoinGame::BIG_COIN_VALUE, 50);
            EXPECT_EQ(game::AngelCoinGame::SMALL_COIN_VALUE, 25);
        } else {
            EXPECT_EQ(game::AngelCoinGame::BIG_COIN_VALUE, 5);
        }
    }
    // The bounds fit a chance of about 1 in 10. Of 1000 calls some 100 are expected with a
    // standard deviation near 9.5, so a miss by 40 is more than four deviations and chance alone
    // hardly fails the test.
    EXPECT_GT(devils, 60);
    EXPECT_LT(devils, 140);
}

// ---- Shoot-the-god ------------------------------------------------------------------------------

void setPrey(game::ShootGodGame& g, int hole, game::Vector2 at, float value, double now) {
    // Puts a prey straight into a hole, past the game's own popping. The sign of the value picks
    // the picture: below zero takes number 1, otherwise number 5.
    MovingView& t = g.targetItems[static_cast<std::size_t>(hole)];
    t.image = "lg2_npc_" + std::string(value < 0 ? "1" : "5");
    t.imageTex = nullptr;
    t.w = value;
    t.scale = 1;
    t.rotation = 0;
    // In this game isBomb marks a hole whose prey is out; a hole with false is free.
    t.isBomb = true;
    t.isHit = false;
    // Place and target are the same, so the prey stands where the test will tap and has no way
    // left to go.
    t.center = t.target_center = at;
    t.tp = static_cast<float>(now);
    t.vy = 20;  // out for long
}

TEST_F(MiniGameTest, ShootGodScoreNeverFallsBelowZeroAndOneTouchHitsOnePrey) {
    auto& g = open<game::ShootGodGame>(2);
    startPlay(g);
    g.nextTime = 1e9;
    // Empties the holes first, so that a prey the game put out by itself cannot take one of the
    // taps below.
    for (auto& t : g.targetItems) t.isBomb = false;
    setPrey(g, 0, {180, 210}, -5, g.gameTime());
    tap(180, 210);
    EXPECT_TRUE(g.targetItems[0].isHit);
    EXPECT_EQ(g.hits, 0);
    EXPECT_EQ(sounds("Effect 00013"), 1u);
    setPrey(g, 2, {750, 274}, 5, g.gameTime());
    tap(750, 274);
    // Shows that the loss before it was not kept as a debt: from 0 the -5 leaves 0, and the 5 then
    // makes 5. A score that had gone to -5 would read 0 here.
    EXPECT_EQ(g.score, 5);
    EXPECT_EQ(sounds("Effect 00021"), 1u);

    // Two preys under one finger: one hit, also while the finger is held and moved.
    setPrey(g, 3, {480, 300}, 5, g.gameTime());
    setPrey(g, 5, {480, 300}, 5, g.gameTime());
    h->press(480, 300);
    frames(3);
    // The finger stays down and moves by 5 each way, still close to the prey that was not hit.
    // Holding or dragging must not count as a new touch.
    h->moveTo(485, 305);
    frames(3);
    EXPECT_EQ(g.score, 10);
    // Just one of the two is hit. The test leaves open which one, since both stand on the same
    // spot.
    EXPECT_NE(g.targetItems[3].isHit, g.targetItems[5].isHit);
    h->release(485, 305);
    frames(2);
    h->press(480, 300);
    frames(2);
    // 5 from the earlier prey and 5 for each of these two touches. It needed the release above:
    // only a new press can hit again.
    EXPECT_EQ(g.score, 15);  // the next touch hits the other
    h->release(480, 300);
    frames(2);
}

TEST_F(MiniGameTest, ShootGodPopsFasterAsTheTimeRunsAndWithoutRivalsOnlyGodsShow) {
    auto& g = open<game::ShootGodGame>(2);
    g.init(4, {4}, true);  // a lone character: no rivals
    startPlay(g);
    std::vector<double> pops;
    double last = g.nextTime;
    ASSERT_TRUE(h->runUntil(
        [&] {
            // A changed nextTime is the sign that the game has planned another pop. Its distance
            // from the game clock at that moment is the wait, which is recorded to compare the
            // first with the last.
            if (g.nextTime != last) {
                last = g.nextTime;
                pops.push_back(g.nextTime - g.gameTime());
            }
            return g.state == game::STATE_TIMEUP;
        },
        35.0));
    ASSERT_GT(pops.size(), 10u);
    EXPECT_NEAR(pops.front(), 2.1, 0.02);
    EXPECT_NEAR(pops.back(), 0.5, 0.02);  // 24 to 29 s played
    for (int i = 0; i < 300; ++i) {
        // Frees the holes before each call, because a hole that is still busy ignores showPrey and
        // the checks would then read an old prey.
        for (auto& t : g.targetItems) t.isBomb = false;
        g.showPrey(i % 6);
        const MovingView& t = g.targetItems[static_cast<std::size_t>(i % 6)];
        // With no rivals a prey carries only a picture name and no texture of its own, and it is
        // worth 5 or -5.
        EXPECT_FALSE(t.imageTex);
        EXPECT_FALSE(t.image.empty());
        EXPECT_EQ(std::abs(static_cast<int>(t.w)), 5);
    }
    // A busy hole loses its pop.
    g.targetItems[1].image = "lg2_npc_3";
    g.targetItems[1].isBomb = true;
    g.showPrey(1);
    EXPECT_EQ(g.targetItems[1].image, "lg2_npc_3");
}

// ---- Guess-the-rabbit ---------------------------------------------------------------------------

TEST_F(MiniGameTest, RabbitSwapsEndOnSlotsAndARightPickWinsThePrize) {
    auto& g = open<game::GuessRabbitGame>(3);
    ASSERT_EQ(game::GuessRabbitGame::BOX_NUM, 5);
    tap(480, 320);
    ASSERT_EQ(g.state, game::CHOOSE_LEVEL);
    // The 50 badge: anchored top-right at (466, 200), 190 x 96.
    tap(466 - 95, 200 + 48);
    ASSERT_EQ(g.state, game::RABBIT_JUMP);
    EXPECT_EQ(g.target_score, 50);
    ASSERT_TRUE(h->runUntil([&] { return g.state == game::SWAP_BOXES; }, 5.0));
    // This is the number of the box, not of a slot. It stays with the box through the swaps, so
    // the same index finds the right box again once they are over.
    const int box = g.target_box;
    // A copy of the resting places before the first swap; later positions are compared with it.
    const std::array<game::Vector2, 5> slots = g.boxesBeginPos;
    int swaps = 0;
    bool was = false;
    ASSERT_TRUE(h->runUntil(
        [&] {
            // Counts the changes from resting to moving. The flag stays true for the length of a
            // swap, so without the remembered value one swap would be counted on each frame it
            // lasts.
            if (g.isBoxesMoving && !was) {
                ++swaps;
                EXPECT_NE(g.box1_target, g.box2_target);
                // Not tappable during the swaps.
                const game::Vector2 p = g.boxesPos[static_cast<std::size_t>(box)];
                h->tap(p.x, p.y);
            }
            // Between swaps each box has to lie exactly on a slot. The search compares for
            // equality, so a box left a fraction away from its slot would fail here.
            if (!g.isBoxesMoving) {
                for (int k = 0; k < 5; ++k)
                    EXPECT_NE(std::find(slots.begin(), slots.end(),
                                        g.boxesPos[static_cast<std::size_t>(k)]),
                              slots.end());
            }
            was = g.isBoxesMoving;
            return g.state != game::SWAP_BOXES;
        },
        10.0));
    EXPECT_EQ(swaps, 10);
    EXPECT_EQ(g.state, game::STATE_READY);
    // The taps sent to the right box during the swaps left no trace: the winning sound has not
    // been played.
    EXPECT_EQ(sounds("Effect 00028"), 0u);
    std::set<float> xs;
    for (const auto& p : g.boxesPos) xs.insert(p.x);
    EXPECT_EQ(xs.size(), 5u);  // every slot holds one box
    ASSERT_TRUE(h->runUntil([&] { return g.state == game::STATE_PLAY; }, 5.0));
    // Read only now, as the swaps may have carried the box to another slot.
    const game::Vector2 p = g.boxesPos[static_cast<std::size_t>(box)];
    tap(p.x, p.y);
    EXPECT_EQ(g.state, game::STATE_TIMEUP);
    EXPECT_TRUE(g.isBingo);
    EXPECT_EQ(g.score, 50);
    EXPECT_EQ(sounds("Effect 00028"), 1u);
    // The reveal, counted in drawing passes.
    ASSERT_TRUE(h->runUntil([&] { return g.fc >= 121; }, 5.0));
    EXPECT_EQ(sounds("Effect 00042"), 1u);
    // The lights are counted by slot and not by box, hence target_box_pos here and not target_box.
    // The next check ties the two together: that slot is where the winning tap went.
    EXPECT_FLOAT_EQ(g.lightTargetAlpha[static_cast<std::size_t>(g.target_box_pos)], 1);
    EXPECT_EQ(g.boxesBeginPos[static_cast<std::size_t>(g.target_box_pos)], p);
    frames(1);
    EXPECT_TRUE(drawn("total"));
    ASSERT_TRUE(h->runUntil([&] { return g.fc >= 361; }, 6.0));
    EXPECT_TRUE(drawn("lg3_ask_board"));  // practice
}

TEST_F(MiniGameTest, RabbitWithoutAPickScoresNothingAndClosesAfterItsReveal) {
    enterPlayState();
    // Modes alternate with each opening. The first has five boxes, so a second call is needed to
    // get the game with three.
    root->playGame(3);
    root->playGame(3);  // the second opening: three boxes
    auto* g = dynamic_cast<game::GuessRabbitGame*>(game::LittleGameBase::staticView);
    ASSERT_NE(g, nullptr);
    frames(15);
    EXPECT_EQ(game::GuessRabbitGame::BOX_NUM, 3);
    EXPECT_FLOAT_EQ(g->boxesPos[0].x, 350);
    tap(480, 320);
    tap(670 - 95, 86 + 48);  // 30, the higher of the two prizes
    EXPECT_EQ(g->target_score, 30);
    ASSERT_TRUE(h->runUntil([&] { return g->state == game::STATE_PLAY; }, 15.0));
    // Nobody taps a box, so the state can only change because the time for the pick has run out.
    ASSERT_TRUE(h->runUntil([&] { return g->state == game::STATE_TIMEUP; }, 16.0));
    EXPECT_FALSE(g->isBingo);
    EXPECT_EQ(g->score, 0);
    ASSERT_TRUE(h->runUntil([&] { return g->fc > 200; }, 5.0));
    EXPECT_TRUE(drawn("lg3_gameover"));
    ASSERT_TRUE(h->runUntil([&] { return !g->enabled(); }, 6.0));
    ASSERT_EQ(viewPlay->rewards.size(), 1u);
    // A missed pick still hands over a result on the board, with a score of 0 after the game's id.
    EXPECT_EQ(viewPlay->rewards[0], "3;0");
}

// ---- Card matching ------------------------------------------------------------------------------

int cardWithFace(const game::MatchCardGame& g, int face, int skip = -1) {
    // Finds the first card with the face, passing over the index in skip, and gives -1 when there
    // is none. The default of -1 skips nothing, as indices start at 0; passing a card's own index
    // finds its twin.
    for (std::size_t i = 0; i < g.seaCardDeck.size(); ++i)
        if (g.seaCardDeck[i].faceId() == face && static_cast<int>(i) != skip)
            return static_cast<int>(i);
    return -1;
}

TEST_F(MiniGameTest, CardDealsPairsOfDistinctFaces) {
    auto& g = open<game::MatchCardGame>(4);
    // The first round looks at the deal made by opening the game; the next two look at deals made
    // by initGame at the end of the round before.
    for (const int cards : {20, 12, 20}) {
        ASSERT_EQ(static_cast<int>(g.seaCardDeck.size()), cards);
        std::map<int, int> faces;
        for (const auto& c : g.seaCardDeck) {
            EXPECT_FALSE(c.faceUp());
            ++faces[c.faceId()];
        }
        // Half as many faces as cards, and two cards to a face: 20 cards show 10 faces.
        EXPECT_EQ(static_cast<int>(faces.size()), cards / 2);
        for (const auto& [face, n] : faces) {
            EXPECT_EQ(n, 2);
            EXPECT_GE(face, 0);
            EXPECT_LT(face, 40);
        }
        // Runs after the third round too. The sizes alternate, so a deal of 12 is left behind,
        // which the position checks after the loop rely on.
        g.initGame();
    }
    // 4 x 3 cards centre at x 306, 465, 624, 783 and y 125, 313, 501.
    ASSERT_EQ(game::MatchCardGame::CARD_NUM, 12);
    // The column comes first and the row second. Columns are 159 apart and rows 188: 306 + 3 * 159
    // = 783 and 125 + 2 * 188 = 501.
    EXPECT_FLOAT_EQ(g.cardPosInSea(0, 0).x, 306);
    EXPECT_FLOAT_EQ(g.cardPosInSea(3, 2).x, 783);
    EXPECT_FLOAT_EQ(g.cardPosInSea(3, 2).y, 501);
}

TEST_F(MiniGameTest, CardPairsAreJudgedAfterTwentyFramesAndWonPairsGoToTheBox) {
    auto& g = open<game::MatchCardGame>(4);
    startPlay(g);
    seconds(2);  // the deal flies in
    const auto at = [&](int i) { return g.seaCardDeck[static_cast<std::size_t>(i)].origin; };
    // A miss: two different faces.
    const int a = 0;
    // A face is on just two cards, so the search ends at 1 or, when card 1 is the twin of card 0,
    // at 2.
    int b = 1;
    while (g.seaCardDeck[static_cast<std::size_t>(b)].faceId() == g.seaCardDeck[0].faceId()) ++b;
    // Takes the lowest index that is neither of the two: 2 when b is 1, and 1 when b is 2.
    int c = 0;
    while (c == a || c == b) ++c;
    tap(at(a).x, at(a).y);
    tap(at(b).x, at(b).y);
    EXPECT_EQ(game::MatchCardGame::flippedCard, 2);
    tap(at(c).x, at(c).y);  // a third waits for the judgement
    EXPECT_FALSE(g.seaCardDeck[static_cast<std::size_t>(c)].faceUp());
    // The count of turned cards falls back to 0 when the pair has been judged, which makes it the
    // signal to wait for.
    ASSERT_TRUE(h->runUntil([&] { return game::MatchCardGame::flippedCard == 0; }, 1.0));
    EXPECT_FALSE(g.seaCardDeck[static_cast<std::size_t>(a)].faceUp());
    tap(at(a).x, at(a).y);  // still turning back: not yet
    EXPECT_FALSE(g.seaCardDeck[static_cast<std::size_t>(a)].faceUp());

    // A match goes to the box and is the result.
    seconds(1);
    const int face = g.seaCardDeck[0].faceId();
    const int twin = cardWithFace(g, face, 0);
    // Both places are noted before the first tap, since a won pair leaves the deck and the indices
    // no longer point at the same cards.
    const game::Vector2 p0 = at(0), p1 = at(twin);
    tap(p0.x, p0.y);
    tap(p1.x, p1.y);
    ASSERT_TRUE(h->runUntil([&] { return !g.myCardDeck.empty(); }, 1.0));
    // Started with 20 cards; the pair has been taken out.
    EXPECT_EQ(g.seaCardDeck.size(), 18u);
    EXPECT_EQ(game::MatchCardGame::PLAYER_PLAY(), (std::vector<int>{face}));
    EXPECT_FLOAT_EQ(g.myCardDeck[0].target.x, 55.5f);
    EXPECT_FLOAT_EQ(g.myCardDeck[0].target.y, 200.5f);
    EXPECT_EQ(g.resultText(), std::to_string(face));
}

TEST_F(MiniGameTest, CardPairTurnedAsTheTimeRunsOutIsStillJudged) {
    enterPlayState();
    auto& g = open<game::MatchCardGame>(4);
    startPlay(g);
    seconds(2);
    const int face = g.seaCardDeck[0].faceId();
    const int twin = cardWithFace(g, face, 0);
    const game::Vector2 p0 = g.seaCardDeck[0].origin;
    const game::Vector2 p1 = g.seaCardDeck[static_cast<std::size_t>(twin)].origin;
    tap(p0.x, p0.y);
    tap(p1.x, p1.y);
    frames(1);  // the judgement is under way
    ASSERT_EQ(game::MatchCardGame::flippedCard, 2);
    // The judgement counts its frames in fc. More than 5 shows that it has begun, and it needs
    // about twenty, so the time can run out in the middle of it.
    ASSERT_GT(g.fc, 5);
    // Moves the start back so that timeLimit - 0.03 seconds seem to have passed. The three frames
    // that follow use up the rest, with no need to play out the full time.
    g.beginTime = g.sceneTime() - g.timeLimit + 0.03;  // the time runs out now
    frames(3);
    ASSERT_EQ(g.state, game::STATE_TIMEUP);
    // The time is up while the pair is still unjudged. The wait below then shows that the
    // judgement goes on in this state and that the result is handed over only afterwards.
    EXPECT_TRUE(g.myCardDeck.empty());
    ASSERT_TRUE(h->runUntil([&] { return !g.myCardDeck.empty(); }, 1.0));
    ASSERT_TRUE(h->runUntil([&] { return !g.enabled(); }, 5.0));
    ASSERT_EQ(viewPlay->rewards.size(), 1u);
    EXPECT_EQ(viewPlay->rewards[0], "4;" + std::to_string(face));
}

// ---- Roulette -----------------------------------------------------------------------------------

TEST(RouletteSectors, EveryAngleFallsInOneOfTheTwelve) {
    struct Case {
        float angle;
        int sector;
    };
    // A sector is 30 degrees wide and begins at its lower edge: 29.99 is still 0 and 30 is 1.
    // Angles outside one turn are wrapped first, so -30 counts as 330 and gives 330 / 30 = 11,
    // while 360 and 720 give 0.
    for (const Case c : {Case{0, 0}, Case{29.99f, 0}, Case{30, 1}, Case{359.9f, 11}, Case{360, 0},
                         Case{345, 11}, Case{-30, 11}, Case{720, 0}}) {
        EXPECT_EQ(game::RouletteGame::sectorAt(c.angle), c.sector) << c.angle;
    }
    // An angle that is not a finite number has no sector; it must still give a valid index, as the
    // result is used to look into obj_ids.
    EXPECT_EQ(game::RouletteGame::sectorAt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(game::RouletteGame::sectorAt(std::numeric_limits<float>::infinity()), 0);
    // Runs past a full turn on both sides in steps that do not divide 30, so the samples fall at
    // many different places within the sectors.
    for (float a = -400; a < 800; a += 0.37f) {
        const int s = game::RouletteGame::sectorAt(a);
        EXPECT_GE(s, 0);
        EXPECT_LT(s, 12);
    }
}

TEST_F(MiniGameTest, RouletteSpinsSlowsAndStopsOnAFigure) {
    auto& g = open<game::RouletteGame>(5);
    tap(480, 320);
    ASSERT_EQ(g.state, game::CHOOSE_LEVEL);
    frames(10);
    EXPECT_FLOAT_EQ(g.rotate_angle, 0);  // still before GO
    tap(504, 328);
    ASSERT_EQ(g.state, game::STATE_PLAY);
    EXPECT_EQ(sounds("Effect 00001"), 1u);  // the how-to only: GO plays nothing
    float last = g.rotate_angle;
    float lastSpeed = g.rotate_speed;
    // The tap runs some frames before the speed is read. The lower bound allows three slowdowns by
    // 0.98 from the slowest start: 50 * 0.98 * 0.98 * 0.98 is about 47.1.
    EXPECT_GE(lastSpeed, 50 * 0.98f * 0.98f * 0.98f);
    EXPECT_LE(lastSpeed, 99.9f);
    ASSERT_TRUE(h->runUntil(
        [&] {
            EXPECT_GE(g.rotate_angle, 0);
            EXPECT_LE(g.rotate_angle, 360);
            // Adding 360 before the remainder keeps a step over the top positive: from 350 to 20
            // gives 20 - 350 + 360 = 30. A step back by 5 would come out as 355 and fail the limit
            // below.
            const float step = std::fmod(g.rotate_angle - last + 360, 360);
            EXPECT_LE(step, lastSpeed + 0.01f);  // never backwards, never faster
            last = g.rotate_angle;
            lastSpeed = g.rotate_speed;
            return g.state == game::STATE_TIMEUP;
        },
        20.0));
    // The result has to be the figure of the sector in which the wheel stands, so what is handed
    // over agrees with what the arrow shows.
    EXPECT_EQ(g.npc_id, game::RouletteGame::obj_ids[static_cast<std::size_t>(
                            game::RouletteGame::sectorAt(g.rotate_angle))]);
    EXPECT_EQ(game::RouletteGame::PLAYER_PLAY(), std::to_string(g.npc_id));
    // The figure under the arrow blinks (1, then 0.7 every 10 frames); the others are at 0.5.
    const auto figureAlphas = [&] {
        // Gathers the opacity of the figures drawn on the last pass, picked out by texture name.
        // Sorting puts the blinking figure last, whichever it is, as it is never fainter than the
        // others.
        std::vector<float> alphas;
        const engine::Gui* gui = engine::Gui::find(h->rt());
        if (gui == nullptr) return alphas;
        for (const auto& c : gui->drawList().commands()) {
            if (c.kind != engine::DrawKind::Quad || !c.texture) continue;
            const std::string& n = c.texture->name();
            if (n.find("map_npc_Atlas") != std::string::npos ||
                n.find("lg5_bomb") != std::string::npos)
                alphas.push_back(c.color.a);
        }
        std::sort(alphas.begin(), alphas.end());
        return alphas;
    };
    std::set<float> blink;
    // 20 frames span both halves of a blink of 10 and 10, so both values turn up wherever in the
    // blink the loop starts.
    for (int i = 0; i < 20; ++i) {
        frames(1);
        const std::vector<float> a = figureAlphas();
        ASSERT_EQ(a.size(), 12u);
        // The eleventh of twelve sorted values is the highest among the figures that do not blink.
        EXPECT_FLOAT_EQ(a[10], 0.5f);
        blink.insert(a[11]);
    }
    EXPECT_EQ(blink, (std::set<float>{0.7f, 1.0f}));
    const float stopped = g.rotate_angle;
    seconds(3.1);
    EXPECT_TRUE(drawn("lg1_ask_board"));
    const game::Rect board{480 - 210, 320 - 120, 420, 240};
    // The middle of the button: 270 + 32 + 80 = 382 across and 200 + 94 + 40 = 334 down.
    tap(board.x + 32 + 80, board.y + 94 + 40);  // again: from where it stopped
    EXPECT_EQ(g.state, game::CHOOSE_LEVEL);
    EXPECT_FLOAT_EQ(g.rotate_angle, stopped);
}

TEST_F(MiniGameTest, RouletteOnTheBoardHandsTheFigureOverAfterItsBlink) {
    enterPlayState();
    auto& g = open<game::RouletteGame>(5);
    tap(480, 320);
    tap(504, 328);
    ASSERT_TRUE(h->runUntil([&] { return g.state == game::STATE_TIMEUP; }, 20.0));
    seconds(2.5);
    EXPECT_TRUE(viewPlay->rewards.empty());  // the blink runs 3 s first
    // 2.5 s have gone by, so the rest of the blink and the closing fit in these 2 s.
    ASSERT_TRUE(h->runUntil([&] { return !g.enabled(); }, 2.0));
    ASSERT_EQ(viewPlay->rewards.size(), 1u);
    EXPECT_EQ(viewPlay->rewards[0], "5;" + std::to_string(g.npc_id));
}

}  // namespace
}  // namespace minigametest
