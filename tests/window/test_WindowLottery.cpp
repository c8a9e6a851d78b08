// The lottery ticket counter and the monthly draw in a real window (under Xvfb in CI), with
// the built art and texts: screenshots for a person to review. The test checks that each
// shows its pictures (many colours, not one backdrop).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowFixture.h"
#include "game/dialogs/LotteryView.h"

namespace {

using WindowLottery = windowtest::WindowTest;

TEST_F(WindowLottery, TheCounterAndTheDrawShowTheirArt) {
    game::GameData& gd = inPlay();
    gd.defaultMoney = 100000;
    gd.lottery = 48000;
    ASSERT_NE(addBoard(), nullptr);
    const std::vector<std::string> tickets = {"", "3,11,20", "7", "15,16", "22,28", "1"};
    for (int i = 0; i < 6; ++i) {
        game::Char& c = seat(i * 5);
        c.money = 50000;
        c.lotteries = tickets[static_cast<std::size_t>(i)];
        c.go_state = game::_DO_WALK;
    }
    const auto shoot = shots("lottery_");

    // The counter at the square: the grid with the others' numbers shaded, one bought.
    game::LotteryView::create(gd.lottery, {}, false);
    window.run(0.4);
    shoot("counter");
    game::LotteryView::_LotteryView->pressNumber(9);
    window.run(0.3);
    shoot("counter_bought");
    game::LotteryView::_LotteryView->exitViewWithAnimation(game::BasicView::Transition::None);

    // From the information board: the ticket-count board, then the running numbers.
    fake->seats[0]->go_state = game::_DO_STAND;
    fake->seats[0]->buyLottoCount = 0;
    game::LotteryView::create(gd.lottery, {}, true);
    window.run(0.4);
    shoot("auto_board");
    game::LotteryView::_LotteryView->pressAutoButton(3);
    window.run(0.9);
    shoot("auto_running");
    game::LotteryView::_LotteryView->exitViewWithAnimation(game::BasicView::Transition::None);

    // The draw with six seats' bars (three rows, raised), spinning and then with the ball.
    game::RunLottoView::create();
    game::RunLottoView::_RunLottoView->rewardNumber = 16;
    window.run(0.5);
    shoot("draw_running");
    window.run(6.5);
    shoot("draw_winner");
    game::RunLottoView::_RunLottoView->exitViewWithAnimation(game::BasicView::Transition::None);
}

}  // namespace
