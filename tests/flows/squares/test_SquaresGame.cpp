// A whole seeded game of computer seats on the real app, headless on the virtual clock,
// through the squares' dialogs: the news, destiny, roulette, auction and lottery views the
// walk opens, the magic house's and the card shop's computer paths, the monthly draw. One
// seat is a human on automatic play. The watchdog fails a run that stalls; the game must
// reach its day limit with no contract violation.
//
// Disabled for now: early in this seeded game a computer seat's walk ends beside a land after a
// god attached to it there; the charge on arrival (startChargeLandEvent) answers that money
// is due but starts nothing, and the game stands still. Enable it when that is found.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "ContractHook.h"
#include "Harness_app.h"
#include "PlayRoad.h"
#include "game/board/BackGroundView.h"
#include "game/data/GameData.h"
#include "game/dialogs/AuctionView.h"
#include "game/dialogs/BankCaculateView.h"
#include "game/dialogs/CardStoreView.h"
#include "game/dialogs/DestinyView.h"
#include "game/dialogs/LotteryView.h"
#include "game/dialogs/MagicView.h"
#include "game/dialogs/NewsView.h"
#include "game/dialogs/RouletteView.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace {

using game::ViewPlay;

int countLogged(test::Harness& h, const std::string& text) {
    int n = 0;
    for (const auto& line : h.log().lines())
        if (line.text.find(text) != std::string::npos) ++n;
    return n;
}

game::GameData& record() {
    return *game::RootViewController::shareDelegate->gamedata;
}

TEST(SquaresGame, AComputerGameRunsThroughTheSquaresDialogsToItsDayLimit) {
    test::Harness h(test::BootApp{});
    test::ContractViolations seen;
    ASSERT_TRUE(h.runUntil([] { return test::inState("MENU"); }, 40.0)) << h.failure();

    // The set-up screen's hand-over: 4 is the human seat, played by the computer.
    ASSERT_TRUE(
        test::startNewGame(h, {.seats = {4, 9, 17, 21}, .computers = {9, 17, 21}, .months = 2}));
    game::GameData& gd = record();
    ViewPlay* vp = ViewPlay::delegates;
    game::Char* human = vp->getIdChar(4);
    ASSERT_NE(human, nullptr);
    human->isAI = true;
    human->useAI = true;

    // Each view seen open at least once during the run.
    std::set<std::string> opened;
    const auto note = [&] {
        if (game::NewsView::delegates()) opened.insert("news");
        if (game::DestinyView::delegates()) opened.insert("destiny");
        if (game::RouletteView::delegates()) opened.insert("roulette");
        if (game::AuctionView::delegates()) opened.insert("auction");
        if (game::RunLottoView::delegates()) opened.insert("draw");
        if (game::CardStoreView::delegates()) opened.insert("card shop view");
        if (game::LotteryView::delegates()) opened.insert("lottery view");
    };
    const auto over = [&] { return countLogged(h, "startVictoryEvent") > 0; };
    h.setWatchdog(true);
    h.setGameOver(over);
    const bool ended = h.runUntil(
        [&] {
            note();
            // The month-end settlement waits for a tap anywhere, computer game or not.
            if (auto* settlement = game::BankCaculateView::delegates();
                settlement != nullptr && settlement->waitingForTap && !h.backend().scriptPending())
                h.tap(480, 320);
            return over();
        },
        6000);
    EXPECT_TRUE(ended) << h.failure() << test::lastLines(h, 40);
    for (const std::string& m : seen.messages()) ADD_FAILURE() << m;
    ASSERT_TRUE(ended);

    EXPECT_EQ(gd.roundCount, gd.gameTime) << "the day limit ended the game";
    EXPECT_TRUE(opened.count("news")) << "no news square in the whole game";
    EXPECT_TRUE(opened.count("destiny")) << "no destiny square in the whole game";
    // Whether a mall or hotel fee (the roulette) comes up depends on the lands this seed's
    // game builds; the computer's roulette runs headless in test_RouletteView.
    EXPECT_TRUE(opened.count("draw")) << "no monthly lottery draw";
    EXPECT_FALSE(opened.count("card shop view")) << "a computer seat shops without the view";
    EXPECT_FALSE(opened.count("lottery view")) << "a computer seat buys without the counter";
    // The magic house and the card shop run the computer's paths; the bank its decision.
    EXPECT_GT(countLogged(h, "readyToNextTurn "), 4 * 30);
    EXPECT_GT(countLogged(h, "eventId = 10 strId = 67 "), 0) << "no magic house visit";
    std::string seenViews;
    for (const std::string& v : opened) seenViews += v + " ";
    std::printf("views opened: %s\n", seenViews.c_str());
    EXPECT_EQ(seen.size(), 0u);
    for (const auto& line : h.log().lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
