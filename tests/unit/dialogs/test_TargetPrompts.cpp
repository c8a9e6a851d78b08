// The four target prompts: the player prompt's faces by count and its answers, the dice
// prompt's faces in one or two rows and the card it spends, the ways the direction prompt
// offers, and the card prompt's step and its two modes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "game/board/BackGroundView.h"
#include "game/data/Enums.h"
#include "game/dialogs/TargetPrompts.h"

namespace dialogtest {
namespace {

using game::AskSelectCardView;
using game::SelectCharView;
using game::SelectDiceView;
using game::SelectDirView;

// The two image helpers match on a slash before the name and "@2x" after it. Asking for "die"
// therefore misses a file whose name only ends or begins with those letters.
class PromptTest : public DialogTest {
protected:
    int count(const std::string& image) {
        const std::string name = image + "@2x";
        return static_cast<int>(std::count_if(
            drawn().images.begin(), drawn().images.end(),
            [&](const auto& i) { return i.texture.find("/" + name) != std::string::npos; }));
    }
    // The rects come back in drawing order, so an index here is the place of a face or frame in
    // the prompt. The tests below rely on that when they tap r[3] as the fourth die.
    std::vector<engine::GuiRect> rects(const std::string& image) {
        std::vector<engine::GuiRect> out;
        for (const auto& i : drawn().images)
            if (i.texture.find("/" + image + "@2x") != std::string::npos) out.push_back(i.rect);
        return out;
    }
    // Taps the middle of the rect, then runs three frames so that the press and the release have
    // both been handled before the test reads the result.
    void tapRect(const engine::GuiRect& r) {
        h->tap(r.x + r.width / 2, r.y + r.height / 2);
        frames(3);
    }
};

TEST_F(PromptTest, ThePlayerPromptCentresTheOfferedFacesAndAnswersWithTheSeat) {
    seat(0);
    seat(5);
    seat(9);
    // The list names the seats to leave out: with seats 0, 5 and 9 present and 5 excluded, 0 and 9
    // remain. Face files count from one, so seat 9 shows as player10 and the missing seat 5 would
    // have been player6.
    SelectCharView::create({5});
    frames(2);
    SelectCharView* v = SelectCharView::delegates();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->enableId, (std::vector<int>{0, 9}));
    EXPECT_TRUE(drew("player1_1"));
    EXPECT_TRUE(drew("player10_1"));
    EXPECT_FALSE(drew("player6_1"));
    const std::vector<engine::GuiRect> frames2 = rects("board_c_select1");
    ASSERT_EQ(frames2.size(), 2u);
    const std::vector<engine::GuiRect> board = rects("board_c3");
    ASSERT_EQ(board.size(), 1u);
    // Two frames of 188 x 0.8 side by side, centred on the board.
    const float left = frames2[0].x - board[0].x;
    // The right margin runs from the right edge of the last frame to the right edge of the board.
    // Equal margins mean the pair is centred, wherever the board itself stands.
    const float right = board[0].x + board[0].width - (frames2[1].x + frames2[1].width);
    EXPECT_NEAR(left, right, 1.0);
    EXPECT_NEAR(frames2[1].x - frames2[0].x, 188 * 0.8, 0.5);
    EXPECT_NEAR(frames2[0].y - board[0].y, 124, 0.5);

    // The event is set by hand before the tap, so finding _EVENT_NON_ afterwards proves that the
    // choice cleared it.
    fake.event = game::_EVENT_SELECT_CHAR_;
    tapRect(frames2[1]);
    EXPECT_EQ(fake.selected, (std::vector<int>{9}));
    EXPECT_EQ(fake.event, game::_EVENT_NON_);
    EXPECT_FALSE(v->enabled());
}

TEST_F(PromptTest, CancellingThePlayerPromptRunsTheQueueWhenItHoldsRecords) {
    seat(0);
    seat(1);
    for (const bool queued : {true, false}) {
        fake.buffer.clear();
        if (queued) fake.buffer.push_back(R"({"toCharId":"1","event_id":"2","event":"usecard"})");
        // The counter keeps growing over both rounds, so each round compares with its own starting
        // value: one more with a record queued, none with an empty queue.
        const int before = fake.bufferGoOns;
        SelectCharView::create({});
        frames(2);
        ASSERT_TRUE(tapImage("exit"));
        frames(2);
        EXPECT_EQ(fake.bufferGoOns - before, queued ? 1 : 0);
        EXPECT_TRUE(fake.selected.empty());
        EXPECT_FALSE(SelectCharView::delegates()->enabled());
    }
}

TEST_F(PromptTest, TheDicePromptLaysOutSixOrTwelveFaces) {
    seat(0);
    for (const int faces : {6, 12}) {
        SelectDiceView::create(faces);
        frames(2);
        const std::vector<engine::GuiRect> r = rects("die");
        ASSERT_EQ(static_cast<int>(r.size()), faces);
        // Collects the distinct y values by exact comparison, which works because the faces of one
        // row share the same y. Six faces give one value and twelve give two.
        std::vector<float> rows;
        for (const auto& f : r)
            if (std::find(rows.begin(), rows.end(), f.y) == rows.end()) rows.push_back(f.y);
        EXPECT_EQ(static_cast<int>(rows.size()), faces / 6);
        // Six to a row, each row centred across the screen.
        EXPECT_NEAR(r[0].x + (r[5].x + r[5].width - r[0].x) / 2, 480, 1.0);
        // Closed before the next round, so that the six dice of the first prompt are not counted
        // among the twelve of the second.
        SelectDiceView::delegates()->close();
        frames(2);
    }
    // The layout rule in whole units: a 300 x 400 sheet, faces 100 x 100.
    EXPECT_EQ(SelectDiceView::facePosition(0, 6, {300, 400}), (engine::GuiVec2{180, 270}));
    // Six faces of 100 centred on 480 start at x 180. Index 7 is the second column of the second
    // row, so x is 280. Two rows centred on 320 start at y 220, which puts the second at 320; a
    // single row starts at 270.
    EXPECT_EQ(SelectDiceView::facePosition(7, 12, {300, 400}), (engine::GuiVec2{280, 320}));
}

TEST_F(PromptTest, AChosenTotalSpendsOneCardAndCancelKeepsIt) {
    game::Char& me = seat(0);
    // Two equal cards and a different one show that a throw removes a single copy and leaves the
    // rest in order.
    me.allCards = {game::_CARD_ASSIGN_DICE_, game::_CARD_ASSIGN_DICE_, game::_CARD_TAMBRISE_};
    SelectDiceView::create();
    frames(2);
    const std::vector<engine::GuiRect> r = rects("die");
    ASSERT_EQ(r.size(), 6u);
    tapRect(r[3]);
    // The pressed index counts from zero while the reported throw counts from one: index 3 ends as
    // 4. The report comes only after a delay, so the list is still empty here and filled after the
    // half second.
    EXPECT_EQ(SelectDiceView::delegates()->pressedDice, 3);
    EXPECT_TRUE(fake.diceEnds.empty());
    frames(2);
    EXPECT_EQ(count("exit"), 0);  // nothing more to press while the throw waits
    h->advance(0.5);
    EXPECT_EQ(fake.diceEnds, (std::vector<int>{4}));
    EXPECT_EQ(me.allCards, (std::vector<int>{game::_CARD_ASSIGN_DICE_, game::_CARD_TAMBRISE_}));

    SelectDiceView::create(12);
    frames(2);
    ASSERT_TRUE(tapImage("exit"));
    h->advance(0.5);
    // Cancelling also reports, with -1 in place of a total, and leaves the two remaining cards
    // alone.
    EXPECT_EQ(fake.diceEnds, (std::vector<int>{4, -1}));
    EXPECT_EQ(me.allCards.size(), 2u);

    SelectDiceView::create(12);
    frames(2);
    tapRect(rects("die").at(11));
    h->advance(0.5);
    EXPECT_EQ(fake.diceEnds.back(), 12);
    EXPECT_EQ(me.allCards, (std::vector<int>{game::_CARD_ASSIGN_DICE_}));
}

TEST_F(PromptTest, TheDirectionPromptOffersEveryWayButBack) {
    // The way back is the opposite of the facing. It is dropped from the roads and the others keep
    // their order. Facing left with only a road to the right therefore offers nothing, while
    // facing left with roads up and down loses neither.
    struct Case {
        std::vector<int> roads;
        int facing;
        std::vector<int> offered;
    };
    using game::DIR_DOWN, game::DIR_LEFT, game::DIR_RIGHT, game::DIR_UP;
    for (const Case& c : {
             // A T junction facing up with roads left, right and down (the way back).
             Case{{DIR_LEFT, DIR_RIGHT, DIR_DOWN}, DIR_UP, {DIR_LEFT, DIR_RIGHT}},
             Case{
                 {DIR_UP, DIR_RIGHT, DIR_DOWN, DIR_LEFT}, DIR_RIGHT, {DIR_UP, DIR_RIGHT, DIR_DOWN}},
             Case{{DIR_UP, DIR_DOWN}, DIR_LEFT, {DIR_UP, DIR_DOWN}},
             Case{{DIR_RIGHT}, DIR_LEFT, {}},
         })
        EXPECT_EQ(SelectDirView::offeredDirections(c.roads, c.facing), c.offered) << c.facing;
}

TEST_F(PromptTest, ADirectionChoiceTurnsTheSeatAndTheViewGoes) {
    game::Char& me = seat(0);
    me.currPos = at(1, 2);  // the loop's top-left corner: ways right and down
    me.direction = game::DIR_UP;
    me.enableSelectDir = true;
    SelectDirView::create();
    SelectDirView* v = SelectDirView::delegates();
    ASSERT_NE(v, nullptr);
    ASSERT_FALSE(v->dirs.empty());
    // Down is ruled out here, which is why the steps to the next cell below have no branch for it.
    // Cell y grows downward, so going up subtracts one.
    EXPECT_EQ(std::count(v->dirs.begin(), v->dirs.end(), game::DIR_DOWN), 0);  // the way back
    const int way = v->dirs.back();
    // The arrow stands where the next cell is, relative to the seat shown at the centre.
    const engine::GuiVec2 here = bg->getMapPosWithPoint(me.currPos);
    game::CGPoint next = me.currPos;
    if (way == game::DIR_RIGHT) next.x += 1;
    if (way == game::DIR_UP) next.y -= 1;
    if (way == game::DIR_LEFT) next.x -= 1;
    const engine::GuiVec2 p = bg->getMapPosWithPoint(next);
    EXPECT_FLOAT_EQ(v->poss.back().x, p.x - here.x + 480 - bg->mapsize.width / 2);
    EXPECT_FLOAT_EQ(v->poss.back().y, p.y - here.y + 320);
    frames(2);
    EXPECT_EQ(count("select_arr"), static_cast<int>(v->dirs.size()));
    v->choose(way);
    frames(2);
    EXPECT_EQ(me.direction, way);
    EXPECT_FALSE(me.enableSelectDir);
    // The view is gone by now, so v must not be used after this point.
    EXPECT_EQ(SelectDirView::delegates(), nullptr);  // a new one at the next fork
}

TEST_F(PromptTest, TheCardPromptStepsByCountAndOnlyTheCounterModeCancels) {
    for (const auto& [n, step] : std::vector<std::pair<std::size_t, int>>{
             {1, 150}, {3, 150}, {4, 135}, {8, 75}, {10, 75}}) {
        // The parentheses make n copies of card 5; with braces the list would hold the two numbers
        // n and 5. Only the number of cards matters to the step.
        AskSelectCardView::create(std::vector<int>(n, 5), 1, game::_ASK_HITBACK_CARD_);
        EXPECT_EQ(AskSelectCardView::delegates()->cardStep(), step) << n;
    }
    seat(0);
    seat(1);
    AskSelectCardView::create({game::_CARD_REVENGE_, game::_CARD_IMPUTE_}, 1,
                              game::_ASK_HITBACK_CARD_);
    frames(2);
    EXPECT_TRUE(drew("player2_1"));
    ASSERT_TRUE(tapImage("exit"));
    // Cancelling answers with -1. The list is not cleared between prompts, so that entry still
    // stands in front of the next answer.
    EXPECT_EQ(fake.hitBacks, (std::vector<int>{-1}));

    AskSelectCardView::create({game::_CARD_REVENGE_, game::_CARD_IMPUTE_}, 1,
                              game::_ASK_HITBACK_CARD_);
    frames(2);
    ASSERT_TRUE(tapImage("card_42"));
    EXPECT_EQ(fake.hitBacks, (std::vector<int>{-1, game::_CARD_IMPUTE_}));

    // A robbery: no cancel; the pick is the current seat's and opens its card-use words.
    AskSelectCardView::create({3, 7, 9}, 1, game::_ASK_ROB_CARD_);
    frames(2);
    EXPECT_TRUE(drew("player2_3"));
    EXPECT_FALSE(drew("exit"));
    // Card faces count from one as well: card_8 is the picture of card 7, the value that arrives
    // in bufferEvent.
    ASSERT_TRUE(tapImage("card_8"));
    EXPECT_EQ(fake.current->bufferEvent, 7);
    ASSERT_FALSE(fake.lines.empty());
    EXPECT_EQ(fake.lines.back(), (BoardLine{-1, game::_SYS_TEXT_USE_CARD_WORD_, 47, 0}));
}

}  // namespace
}  // namespace dialogtest
