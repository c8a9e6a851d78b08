// The facing rules at bends, ends and forks, the turn card and the look-ahead.

#include <gtest/gtest.h>

#include "SeatFixtures.h"
#include "game/data/Constants.h"

using namespace game;
using seattest::SeatTest;

namespace {

// A ring of 7 x 4 with a middle road from (3,0) down to (3,3), both ends T-junctions.
const std::string kFork = seattest::mapOf({"┌──┬──┐", "│..│..│", "│..│..│", "└──┴──┘"},
                                          {">>>>>>v", "^..v..v", "^..v..v", "^<<<<<<"}, 7);

struct RoadTest : SeatTest {
    RoadTest() : SeatTest(kFork) {}
};

}  // namespace

TEST_F(RoadTest, FacingsAtStraightsBendsAndForks) {
    Char& s = seat(3);
    EXPECT_EQ(Char::getRoadDirections(bg, at(3, 0)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Char::getRoadDirections(bg, at(1, 1)), (std::vector<int>{}));
    // Straight on the top row: keeps facing right.
    EXPECT_EQ(s.onlyCheckDirectAt(at(1, 0), DIR_RIGHT, true), DIR_RIGHT);
    // Up the left column into the corner (0,0): the road bends right.
    EXPECT_EQ(s.onlyCheckDirectAt(at(0, 0), DIR_UP, true), DIR_RIGHT);
    // At the T (3,3) coming along the bottom, the road goes on: keep facing left.
    EXPECT_EQ(s.onlyCheckDirectAt(at(3, 3), DIR_LEFT, true), DIR_LEFT);
    // Coming down the middle into the T (3,3): no road below; two ways, by the turning sense.
    s.dirclockwise = true;
    EXPECT_EQ(s.onlyCheckDirectAt(at(3, 3), DIR_DOWN, true), DIR_LEFT);
    s.dirclockwise = false;
    EXPECT_EQ(s.onlyCheckDirectAt(at(3, 3), DIR_DOWN, true), DIR_RIGHT);
}

TEST_F(RoadTest, ADeadEndTurnsBack) {
    load(seattest::mapOf({"│", "│", "│"}, {"^", "^", "^"}, 1));
    Char& s = seat(3);
    EXPECT_EQ(s.onlyCheckDirectAt(at(0, 0), DIR_UP, true), DIR_DOWN);
    EXPECT_EQ(s.onlyCheckDirectAt(at(0, 1), DIR_UP, true), DIR_UP);
}

TEST_F(RoadTest, TheTurnCardFacesBackOrAroundTheCorner) {
    Char& s = seat(3);
    s.currPos = at(1, 0);
    s.direction = DIR_RIGHT;
    s.changeDir();
    EXPECT_EQ(s.direction, DIR_LEFT);
    // On the corner (6,0), facing down: the way back (up) is not there; the one way is left.
    s.currPos = at(6, 0);
    s.direction = DIR_DOWN;
    s.changeDir();
    EXPECT_EQ(s.direction, DIR_LEFT);
    // At the T (3,0) facing down, back is up (no road): two ways, turned clockwise.
    s.currPos = at(3, 0);
    s.direction = DIR_DOWN;
    s.changeDir();
    EXPECT_EQ(s.direction, DIR_LEFT);
}

TEST_F(RoadTest, TheLookAheadListsTheNextCells) {
    Char& s = seat(3);
    s.currPos = at(1, 0);
    s.direction = DIR_RIGHT;
    EXPECT_TRUE(s.checkForNextStep(0, true).empty());
    EXPECT_EQ(s.checkForNextStep(1, true),
              (std::vector<NextStep>{{2, 0, DIR_RIGHT, bg.map(0, 2, 0)}}));
    // Backwards on the straight: the cells to the left, still facing right.
    s.currPos = at(2, 0);
    EXPECT_EQ(s.checkForNextStep(2, false),
              (std::vector<NextStep>{{1, 0, DIR_RIGHT, bg.map(0, 1, 0)},
                                     {0, 0, DIR_RIGHT, bg.map(0, 0, 0)}}));
    // Forwards round the corner: (5,0), (6,0), then down the right column.
    s.currPos = at(4, 0);
    const auto ahead = s.checkForNextStep(3, true);
    ASSERT_EQ(ahead.size(), 3u);
    EXPECT_EQ(ahead[1], (NextStep{6, 0, DIR_RIGHT, bg.map(0, 6, 0)}));
    EXPECT_EQ(ahead[2], (NextStep{6, 1, DIR_DOWN, bg.map(0, 6, 1)}));
}

// The road behind a seat follows the road round its corners and forks as a walk the other
// way would, each cell still read with the seat's own facing.
TEST_F(RoadTest, TheLookBehindFollowsTheRoadRoundCorners) {
    Char& s = seat(3);
    // Facing right at (2,0): behind are (1,0), the corner (0,0), then down the left column.
    s.currPos = at(2, 0);
    s.direction = DIR_RIGHT;
    EXPECT_EQ(s.checkForNextStep(4, false),
              (std::vector<NextStep>{{1, 0, DIR_RIGHT, bg.map(0, 1, 0)},
                                     {0, 0, DIR_RIGHT, bg.map(0, 0, 0)},
                                     {0, 1, DIR_UP, bg.map(0, 0, 1)},
                                     {0, 2, DIR_UP, bg.map(0, 0, 2)}}));
    // Going down the right column at (6,2): behind is (6,1), then the corner (6,0) and the
    // top row leftwards; at the T (3,0) the walk back goes straight on, by the turning sense
    // only where the road forks two ways.
    s.currPos = at(6, 2);
    s.direction = DIR_DOWN;
    const auto behind = s.checkForNextStep(6, false);
    ASSERT_EQ(behind.size(), 6u);
    for (const NextStep& cell : behind)
        EXPECT_TRUE(Constants::isRoadMapID(cell.code)) << cell.x << "," << cell.y;
    EXPECT_EQ(behind[1], (NextStep{6, 0, DIR_DOWN, bg.map(0, 6, 0)}));
    EXPECT_EQ(behind[2], (NextStep{5, 0, DIR_RIGHT, bg.map(0, 5, 0)}));
    EXPECT_EQ(behind[5], (NextStep{2, 0, DIR_RIGHT, bg.map(0, 2, 0)}));
}

TEST_F(RoadTest, ACellWithoutADirectionCodeKeepsTheFacing) {
    Char& s = seat(3);
    s.currPos = at(1, 0);
    s.direction = DIR_RIGHT;
    // (1,1) is no road and carries no code: no negative facing.
    const int f = s.checkDirectAt(at(1, 1), true);
    EXPECT_GE(f, 0);
    EXPECT_LE(f, 3);
    // Against the road's sense the opposite facing is taken: (2,0) runs right.
    s.direction = DIR_LEFT;
    EXPECT_EQ(s.checkDirectAt(at(2, 0), true), DIR_LEFT);
    s.direction = DIR_RIGHT;
    EXPECT_EQ(s.checkDirectAt(at(2, 0), true), DIR_RIGHT);
}

// What the board's walk reads of the seat through BoardSeat: the first cell ahead by the road
// rule, 0 where the road ends; the card points it adds saturate.
TEST_F(RoadTest, TheBoardSeesTheCodeAheadAndAddsCardPoints) {
    Char& s = seat(3);
    BoardSeat& asBoard = s;
    s.currPos = at(5, 0);
    s.direction = DIR_RIGHT;
    EXPECT_EQ(asBoard.roadCodeAhead(), bg.map(0, 6, 0));
    load(seattest::mapOf({"│"}, {"^"}, 1));
    Char& alone = seat(3);
    alone.currPos = at(0, 0);
    alone.direction = DIR_UP;
    EXPECT_EQ(static_cast<BoardSeat&>(alone).roadCodeAhead(), 0);

    alone.cardPoint = 2147483000;
    static_cast<BoardSeat&>(alone).addCardPoints(1000);
    EXPECT_EQ(alone.cardPoint, 2147483647);
}
