// The roulette of malls and hotels: the sector the wheel rests on, the charge and the hotel
// stay it hands to the message board, a human's tap and a computer seat's wheel that stops
// by itself on the virtual clock.

#include "game/dialogs/RouletteView.h"

#include <gtest/gtest.h>

#include "SquareDialogFixture.h"
#include "game/board/BuildData.h"
#include "game/data/Game.h"
#include "game/data/SYSTEM_MSG.h"

namespace squaredialogtest {
namespace {

using game::RouletteView;

// The angle plus the offset is divided by 60 and rounded, with halves going to the even number:
// 150 is 2.5 and gives 2, 210 is 3.5 and gives 4. 359 rounds to 6, which wraps to sector 0.
TEST(RouletteSector, HalvesGoToTheEvenSectorAndWholeTurnsReadTheSame) {
    struct Case {
        float angle;
        int sector;
    };
    for (const Case& k : {Case{150, 2}, Case{210, 4}, Case{359, 0}, Case{3, 0}, Case{305, 5},
                          Case{90, 2}, Case{30, 0}})
        EXPECT_EQ(RouletteView::sectorOf(k.angle, 0), k.sector) << k.angle;
    // With the offset of -5 the first angle falls below zero, so this also covers negative input.
    // Steps of 7.5 are exact in a float, so no error builds up.
    for (float a = 0; a < 360; a += 7.5f)
        EXPECT_EQ(RouletteView::sectorOf(a, -5), RouletteView::sectorOf(a + 720, -5)) << a;
}

class RouletteViewTest : public SquareDialogTest {
protected:
    // The owner is seat 7 while the tests seat the guest at 0, so the visitor is never on their
    // own land. The fee is set up last, after the kind and the floors.
    game::BuildData& land(int kind) {
        game::BuildData* l = bg->getBuildData(3, 1);
        // An ASSERT would not compile here, since it returns without a value.
        EXPECT_NE(l, nullptr);
        l->buOwner = 7;
        l->buBuildingId = kind;
        l->buFloor = 3;
        l->initFloorFee();
        return *l;
    }
    RouletteView& open(game::BuildData& l) {
        RouletteView::create(l);
        return *RouletteView::_RouletteView;
    }
};

TEST_F(RouletteViewTest, AHumanTapsAndTheMallChargesValueTimesTheFee) {
    game::Char& guest = addSeat(0);
    game::BuildData& l = land(game::BUILD_MALL);
    RouletteView& view = open(l);
    const std::vector<std::string> owner{game::SYSTEM_MSG::msgType(game::_SYS_TEXT_CHAR_NAME_, 7)};
    EXPECT_EQ(view.message, game::SYSTEM_MSG::msgType(game::_SYS_TEXT_BUILD_, 10, owner));
    h->advance(1);
    EXPECT_FALSE(view.isClick);  // a human's wheel turns until tapped
    EXPECT_FALSE(view.lockButton);
    EXPECT_TRUE(drew("mall_board"));
    ASSERT_TRUE(tapImage("mall_board"));
    EXPECT_TRUE(view.isClick);
    h->advance(5);  // 5 degrees less 0.02 a pass: 250 passes
    ASSERT_TRUE(view.rotateend);
    // The result is a sector number, and the table turns it into the value that multiplies the
    // fee.
    const int v = game::Constants::_ROULETTE_VALUE[static_cast<std::size_t>(view.result)];
    EXPECT_EQ(view.result, RouletteView::sectorOf(view.angle, -5));
    // Widened before the multiplication, so the expected product cannot overflow an int.
    EXPECT_EQ(view.cost, static_cast<std::int64_t>(v) * l.getLandFee());
    EXPECT_GE(view.angle, 0);
    EXPECT_LT(view.angle, 360);
    ASSERT_FALSE(vp.lines.empty());
    EXPECT_EQ(vp.lines.back(),
              (dialogtest::BoardLine{0.6, game::_SYS_TEXT_STR_, game::_SYS_STR_MALL_COST_, -1}));
    ASSERT_EQ(vp.boardValues.size(), 1u);
    EXPECT_EQ(
        vp.boardValues[0].values,
        (std::vector<std::string>{game::Game::numberCommaFormat(static_cast<double>(view.cost))}));
    EXPECT_EQ(guest.inHotelDays(), 0);
    EXPECT_FALSE(view.enabled());  // gone 0.3 s after the result
}

TEST_F(RouletteViewTest, AHotelResultOfOneKeepsTheSeatTwoDays) {
    game::Char& guest = addSeat(0);
    game::BuildData& l = land(game::BUILD_HOTEL);
    RouletteView& view = open(l);
    // Setting the angle and ending the turn directly skips the spin and makes the sector certain:
    // 300 / 60 = 5.
    view.angle = 305;  // less 5: sector 5, value 1
    view.rotateEnd();
    EXPECT_EQ(view.result, 5);
    EXPECT_EQ(guest.inHotelDays(), 2);
    ASSERT_EQ(vp.boardValues.size(), 1u);
    EXPECT_EQ(vp.boardValues[0].entry, game::_SYS_STR_HOTEL_COST_);
    // The board is told the value, 1, although the seat's hotel count is 2.
    EXPECT_EQ(vp.boardValues[0].values,
              (std::vector<std::string>{"1", game::Game::numberCommaFormat(l.getLandFee())}));
}

TEST_F(RouletteViewTest, AComputerSeatsWheelStopsByItselfWithTheTapAreaLocked) {
    addSeat(0, true);
    game::BuildData& l = land(game::BUILD_MALL);
    RouletteView& view = open(l);
    EXPECT_TRUE(view.lockButton);
    EXPECT_TRUE(view.isPending("click"));
    // Just long enough for the pending click to fire without a tap.
    h->advance(0.55);
    EXPECT_TRUE(view.isClick);
    h->advance(5);
    EXPECT_TRUE(view.rotateend);
    // A single entry shows that the result was handed over once.
    EXPECT_EQ(vp.boardValues.size(), 1u);
}

}  // namespace
}  // namespace squaredialogtest
