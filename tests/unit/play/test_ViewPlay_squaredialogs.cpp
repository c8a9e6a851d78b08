// The squares' dialogs and the computer player as the play controller wires them: who gets
// the lottery counter and the magic house's dialog, the computer's land offer, and the
// land changes of a news item's area effect.

#include <gtest/gtest.h>

#include "RoundFixture.h"
#include "game/board/BuildData.h"
#include "game/dialogs/LotteryView.h"
#include "game/dialogs/MagicView.h"

using namespace playtest;
using game::Char;

namespace {

using SquareDialogs = PlayTest;

TEST_F(SquareDialogs, TheLotteryCounterOpensOnlyForAnAwakeHuman) {
    struct Case {
        const char* what;
        bool computer;
        bool asleep;
        bool counter;
    };
    for (const Case c :
         {Case{"awake human", false, false, true}, Case{"sleeping human", false, true, false},
          Case{"computer", true, false, false}}) {
        Char& s = seat(static_cast<int>(gd.playTurnIds.size()), c.computer);
        gd.whosTurn = static_cast<int>(gd.playTurnIds.size()) - 1;
        h.log().clear();
        bg.cancelPending();
        s.go_state = game::_DO_WALK_END;
        s.money = 100000;
        if (c.asleep) s.setStateCount(game::pSLEEP, 2);
        gd.lottery = 1000;
        play.startLotteryEvent();
        h.frames(1);
        EXPECT_EQ(game::LotteryView::delegates() != nullptr, c.counter) << c.what;
        if (!c.counter) {
            // The decision bought a ticket or not, and the walk goes on either way.
            EXPECT_TRUE(bg.isPending(&game::BackGroundView::goOnMove) || !s.lotteries.empty() ||
                        h.log().contains("goOnMove"))
                << c.what;
        }
        if (game::LotteryView* v = game::LotteryView::delegates()) v->destroy();
        h.frames(1);
    }
}

TEST_F(SquareDialogs, TheMagicHouseShowsItsDialogOnlyToAHuman) {
    Char& human = seat(0);
    Char& computer = seat(1, true);
    human.go_state = game::_DO_WALK_END;
    computer.go_state = game::_DO_WALK_END;
    gd.whosTurn = 1;
    play.startMagicEvent();
    h.frames(1);
    const auto shown = [] {
        const game::MagicView* v = game::MagicView::delegates();
        return v != nullptr && v->enabled();
    };
    EXPECT_FALSE(shown()) << "the computer decides without the dialog";
    EXPECT_TRUE(h.log().contains("strId = 67") || !play.lines.empty());
    gd.whosTurn = 0;
    play.tempBufferArr_.clear();
    play.startMagicEvent();
    h.frames(1);
    EXPECT_TRUE(shown());
}

TEST_F(SquareDialogs, AComputerAnswersTheLandOfferItself) {
    Char& s = seat(0, true);
    s.money = 100000;
    s.currPos = at(2, 2);
    s.go_state = game::_DO_WALK_END;
    game::BuildData& l = land(2, 1);
    bg.selectPoint = l.buPos;
    play.startUpgradeLandEvent(0);
    EXPECT_EQ(play.happendEvent_, game::_EVENT_UPGRADE_LAND_);
    // Its decision ends as the dialog would: a line, a timed call or the walk going on.
    EXPECT_TRUE(!play.lines.empty() || bg.isPending() || play.isPending());
}

TEST_F(SquareDialogs, ANewsDestroyTakesAFloorAndQueuesTheOwnersReaction) {
    Char& s = seat(0);
    Char& owner = seat(1);
    gd.whosTurn = 0;
    s.go_state = game::_DO_WALK_END;
    game::BuildData& l = land(2, 1);
    l.upgradeLand(owner._id);
    l.upgradeLand();
    l.upgradeLand();
    const int floor = l.buFloor;
    play.tempBufferArr_.push_back(R"({"event":"destiny","event_id":"luck_min","toCharId":"0"})");
    play.startDestroyEvent(l, game::_EVENT_NEWS_, 0, 1, false);
    h.advance(1.7);  // the blink, the change and its wait
    EXPECT_EQ(l.buFloor, floor - 1);
    EXPECT_EQ(l.buOwner, owner._id);
    // The queue started again empty, with the owner's reaction, which then goes on.
    EXPECT_EQ(play.moods, (std::vector<std::string>{"badluck_max"}));
}

}  // namespace
