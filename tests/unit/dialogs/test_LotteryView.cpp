// The lottery: the ticket counter at the square and from the information board, and the
// monthly draw with its hand-back to the play controller.

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "game/data/Game.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/data/TextTable.h"
#include "game/dialogs/LotteryView.h"
#include "game/dialogs/MainInfoView.h"

namespace lottodialogtest {
namespace {

using game::LotteryView;
using game::RunLottoView;

// Checks the ticket counter and the monthly draw against a simulated clock. A test prepares seats
// and the jackpot in gd->lottery, opens a view through its static create(), then alternates
// advance() and taps with reads of the view's public state. Both views are reached through the
// shared delegates() pointer, and the seats, the jackpot and the information board carry the
// results from one to the other. The waits run slightly past the end of a step, so they have to
// stay in the order in which the view speaks.
class LotteryTest : public dialogtest::DialogTest {
protected:
    LotteryTest() {
        // The draw switches this board off and on again, and a purchase made while standing ends
        // by handing control back to it, so it is added before a view opens.
        info = &play->addComponent<game::MainInfoView>();
        // Loaded through the game's own loader, so expected messages are compared with the text
        // table and a reworded line does not break the tests.
        lines = game::lottery::loadLines();
    }

    std::string line(int i) const { return game::lottery::lineOf(lines, i); }
    // Counts the recorded starts of one clip. With an audio device of another kind the cast gives
    // null and the count is 0, so a test expecting a sound fails on its expectation instead of
    // crashing.
    std::size_t effects(const std::string& clip) {
        auto* audio = dynamic_cast<engine::RecordingAudioDevice*>(&engine::audioDevice(h->rt()));
        return audio != nullptr ? audio->count(engine::AudioEvent::Kind::EffectStart, clip) : 0;
    }
    // Taps number n's cell on the grid.
    void tapNumber(int n) {
        // The 30 units added to both coordinates move the tap from the cell's origin into its
        // area. Unlike tapImage, this reports nothing about a hit, which lets tests tap cells that
        // are locked or not buttons.
        const game::Vector2 at = LotteryView::cellOf(n);
        h->tap(at.x + 30, at.y + 30);
        frames(3);
    }
    // autoMode false opens the counter of the square, with its number grid; true opens the board
    // that sells automatic tickets. The 0.3 s are already spent on return, so later waits count
    // from the end of the entry.
    LotteryView& openCounter(bool autoMode) {
        LotteryView::create(gd->lottery, {}, autoMode);
        h->advance(0.3);  // the entry
        return *LotteryView::delegates();
    }
    // Runs a single frame, so the view is still on its first line when the caller gets it. That
    // leaves time to overwrite the random rewardNumber before the result is worked out, about 6 s
    // later.
    RunLottoView& openDraw() {
        RunLottoView::create();
        frames(1);
        return *RunLottoView::delegates();
    }
    // A view never created and one that is disabled both count as closed, because the instance may
    // still be there after the exit.
    bool counterOpen() const {
        return LotteryView::delegates() != nullptr && LotteryView::delegates()->enabled();
    }
    bool drawOpen() const {
        return RunLottoView::delegates() != nullptr && RunLottoView::delegates()->enabled();
    }

    game::MainInfoView* info = nullptr;
    std::vector<std::string> lines;
};

TEST_F(LotteryTest, TheTextFileHoldsTheFifteenLinesInEveryLanguage) {
    ASSERT_EQ(lines.size(), 15u);
    for (const int language : {game::LANGUAGE_EN, game::LANGUAGE_JP, game::LANGUAGE_ZH}) {
        // The fixture's lines come from one loadLines() call, so each language's table is read and
        // split here. Lines are looked up by number, and a translation with a line missing would
        // show the wrong texts from there on.
        const auto text = game::TextTable::readTable("Lottery", language);
        ASSERT_TRUE(text.has_value()) << language;
        EXPECT_EQ(game::TextTable::splitLines(*text).size(), 15u) << language;
    }
}

// ---- the counter at the lottery square ----

TEST_F(LotteryTest, AtTheSquareAHumanBuysOneFreeNumberAtTheFullPrice) {
    game::Char& me = seat(0);
    me.money = 10000;
    // The walking state decides what follows the counter: here the walk resumes with goOnMove,
    // while a standing seat gets its action bar back.
    me.go_state = game::_DO_WALK;
    game::Char& other = seat(1);
    other.lotteries = "3,9";
    game::Char& dead = seat(2);
    dead.lotteries = "5";
    dead.char_state = game::DIED;
    gd->lottery = 500;

    LotteryView& v = openCounter(false);
    EXPECT_TRUE(v.numberState[3]);
    EXPECT_TRUE(v.numberState[9]);
    EXPECT_FALSE(v.numberState[5]);  // a dead seat's numbers are free
    // 28 numbers less the 3 and 9 of the living seat leave 26; the dead seat's 5 is not taken off.
    EXPECT_EQ(v.validNumbers.size(), 26u);
    EXPECT_EQ(v.speakIndex, LotteryView::HELLO);
    EXPECT_EQ(v.message, line(1));
    EXPECT_EQ(v.reward, "500");

    // The greeting lasts about 2 s, and the extra 0.05 s puts the check safely inside the next
    // step.
    h->advance(2.05);
    EXPECT_EQ(v.speakIndex, LotteryView::ONE_THOUSAND);
    EXPECT_EQ(v.message, game::Game::combine(line(2), std::vector<std::string>{"2,000"}));
    h->advance(2.05);
    EXPECT_EQ(v.speakIndex, LotteryView::CHOOSE);
    h->advance(10);  // the choice waits without limit
    EXPECT_EQ(v.speakIndex, LotteryView::CHOOSE);

    tapNumber(3);  // held by the other seat: not a button
    EXPECT_EQ(v.chosenNumber, 0);
    EXPECT_EQ(me.lotteries, "");

    tapNumber(5);
    EXPECT_EQ(v.chosenNumber, 5);
    EXPECT_EQ(me.lotteries, "5");
    // The whole price of 2000 moves from the buyer to the jackpot: 10000 - 2000 = 8000 and 500 +
    // 2000 = 2500.
    EXPECT_EQ(me.money, 8000);
    EXPECT_EQ(gd->lottery, 2500);
    EXPECT_EQ(v.reward, "2,500");
    EXPECT_EQ(me.buyLottoCount, 0);  // square tickets do not count towards the limit of 3
    EXPECT_EQ(v.speakIndex, LotteryView::GOODLUCK);
    EXPECT_TRUE(drew("lotto_books"));

    tapNumber(6);  // one ticket per visit
    EXPECT_EQ(me.lotteries, "5");

    h->advance(1.7);
    EXPECT_FALSE(counterOpen());
    EXPECT_TRUE(logged("goOnMove"));  // the walk goes on
}

TEST_F(LotteryTest, ASeatWithoutTheTicketPriceBuysNothingAndTheCounterClosesByItself) {
    game::Char& me = seat(0);
    // One below the price of 2000, the highest cash that must still be refused.
    me.money = 1999;
    me.go_state = game::_DO_WALK;
    LotteryView& v = openCounter(false);
    EXPECT_EQ(v.speakIndex, LotteryView::NOMONEY);
    tapNumber(1);  // the cells are locked
    EXPECT_EQ(me.lotteries, "");
    h->advance(2.05);
    EXPECT_EQ(v.speakIndex, LotteryView::NEXTTIME);
    EXPECT_TRUE(counterOpen());
    h->advance(1.7);
    EXPECT_FALSE(counterOpen());
    EXPECT_EQ(me.money, 1999);
    EXPECT_EQ(gd->lottery, 0);
}

TEST_F(LotteryTest, TheExitButtonLeavesWithoutBuying) {
    game::Char& me = seat(0);
    me.go_state = game::_DO_WALK;
    LotteryView& v = openCounter(false);
    ASSERT_TRUE(tapImage("exit"));
    EXPECT_EQ(v.speakIndex, LotteryView::NEXTTIME);
    // The goodbye is already running, so a late tap on a free number must not buy a ticket.
    tapNumber(1);
    EXPECT_EQ(me.lotteries, "");
    h->advance(1.7);
    EXPECT_FALSE(counterOpen());
}

TEST_F(LotteryTest, WithEveryNumberHeldTheCounterClosesWithoutBuying) {
    game::Char& me = seat(0);
    me.go_state = game::_DO_WALK;
    game::Char& other = seat(1);
    std::vector<int> all;
    for (int n = 1; n <= 28; ++n) all.push_back(n);
    // intToString writes the comma-separated form in which a seat keeps its tickets.
    other.lotteries = game::Game::intToString(all);
    const int cash = me.money;

    LotteryView& v = openCounter(false);
    EXPECT_TRUE(v.validNumbers.empty());
    // With no free number the greeting is skipped and the counter opens on its goodbye.
    EXPECT_EQ(v.speakIndex, LotteryView::NEXTTIME);
    h->advance(1.7);
    EXPECT_FALSE(counterOpen());
    EXPECT_EQ(me.money, cash);

    // From the information board: a ticket button leads to the same goodbye.
    me.go_state = game::_DO_STAND;
    LotteryView& a = openCounter(true);
    ASSERT_TRUE(tapImage("lotto_btn_1"));
    EXPECT_EQ(a.speakIndex, LotteryView::NEXTTIME);
    h->advance(2);
    EXPECT_FALSE(counterOpen());
    EXPECT_EQ(me.money, cash);
    EXPECT_EQ(me.buyLottoCount, 0);
}

// ---- automatic tickets from the information board ----

TEST_F(LotteryTest, TheAutomaticBoardOffersOnlyTheTicketsLeftUnderTheLimit) {
    game::Char& me = seat(0);
    struct Case {
        int bought;
        std::vector<std::string> shown;
    };
    // The limit is 3 tickets, so the buttons run up to 3 less those bought: 2 bought leave one
    // button, 3 bought leave none, and the exit must still be there.
    const std::vector<Case> cases = {
        {0, {"lotto_btn_1", "lotto_btn_2", "lotto_btn_3"}},
        {2, {"lotto_btn_1"}},
        {3, {}},
    };
    for (const Case& c : cases) {
        me.buyLottoCount = c.bought;
        openCounter(true);
        std::vector<std::string> shown;
        for (const char* b : {"lotto_btn_1", "lotto_btn_2", "lotto_btn_3"})
            if (drew(b)) shown.push_back(b);
        EXPECT_EQ(shown, c.shown) << c.bought;
        EXPECT_TRUE(drew("exit"));
        // Closing without a transition, followed by a frame, ends this counter before the next
        // case opens its own.
        LotteryView::delegates()->exitViewWithAnimation(game::BasicView::Transition::None);
        frames(1);
    }
}

TEST_F(LotteryTest, ThreeAutomaticTicketsAtHalfPriceThenTheActionBarIsBack) {
    game::Char& me = seat(0);
    me.money = 10000;
    me.go_state = game::_DO_STAND;
    game::Char& other = seat(1);
    // Numbers 1 to 10 are taken, so each random pick has to fall between 11 and 28, which the loop
    // below checks.
    other.lotteries = "1,2,3,4,5,6,7,8,9,10";
    // Closed beforehand, so that userEnabled being true at the end proves the counter gave control
    // back.
    info->closeUserMainBar();

    LotteryView& v = openCounter(true);
    EXPECT_EQ(v.speakIndex, LotteryView::COMPUTER);
    ASSERT_TRUE(tapImage("lotto_btn_3"));
    EXPECT_FALSE(v.autoBoard);
    EXPECT_TRUE(v.autoAnimate);
    frames(2);
    EXPECT_FALSE(drew("exit"));  // no way out while the numbers run

    h->advance(4);
    ASSERT_EQ(v.chosenNumbers.size(), 3u);
    // Half the price is 1000 a ticket: three take 10000 down to 7000 and bring the jackpot from 0
    // to 3000.
    EXPECT_EQ(me.money, 7000);
    EXPECT_EQ(gd->lottery, 3000);
    EXPECT_EQ(me.buyLottoCount, 3);
    EXPECT_EQ(effects("usecard"), 3u);
    // chosenNumbers keeps the order of drawing while the seat's text is ascending, so a sorted
    // copy is compared. Sorting also puts equal numbers side by side, where adjacent_find would
    // catch a repeat.
    std::vector<int> bought = v.chosenNumbers;
    std::sort(bought.begin(), bought.end());
    EXPECT_EQ(game::Game::intToString(bought), me.lotteries);
    for (const int n : bought) EXPECT_GT(n, 10) << "a held number was drawn";
    EXPECT_EQ(std::adjacent_find(bought.begin(), bought.end()), bought.end());
    EXPECT_EQ(v.speakIndex, LotteryView::GOODLUCK);

    h->advance(1.7);
    EXPECT_FALSE(counterOpen());
    EXPECT_TRUE(info->userEnabled);  // back to the action bar, not the walk
    EXPECT_FALSE(logged("goOnMove"));
}

TEST_F(LotteryTest, AnAutomaticRunStopsWhenCashFallsBelowHalfThePrice) {
    game::Char& me = seat(0);
    me.money = 1500;  // one half-price ticket leaves 500, below 1000
    me.go_state = game::_DO_STAND;
    LotteryView& v = openCounter(true);
    ASSERT_TRUE(tapImage("lotto_btn_3"));
    h->advance(3);
    EXPECT_EQ(v.chosenNumbers.size(), 1u);
    EXPECT_EQ(me.money, 500);
    EXPECT_EQ(me.buyLottoCount, 1);
    EXPECT_EQ(v.speakIndex, LotteryView::GOODLUCK);

    // The first ticket is bought without a cash test.
    me.money = 100;
    me.buyLottoCount = 0;
    // Lets the first counter finish its goodbye before another is opened.
    h->advance(1);
    LotteryView& again = openCounter(true);
    ASSERT_TRUE(tapImage("lotto_btn_2"));
    h->advance(3);
    // Two tickets were asked for, but the cash test before the second one finds less than 1000 and
    // ends the run.
    EXPECT_EQ(again.chosenNumbers.size(), 1u);
    EXPECT_EQ(me.buyLottoCount, 1);
}

// ---- the draw ----

TEST_F(LotteryTest, AWonDrawPaysTheFirstLivingHolderAndVoidsEveryTicket) {
    game::Char& a = seat(0);
    a.lotteries = "1,2";
    a.buyLottoCount = 2;
    game::Char& deadHolder = seat(1);
    deadHolder.lotteries = "7";
    deadHolder.char_state = game::DIED;
    game::Char& b = seat(2);
    b.lotteries = "7,12";
    b.buyLottoCount = 3;
    b.money = 1000;
    gd->lottery = 123456;
    info->updateCharInfo();

    RunLottoView& v = openDraw();
    EXPECT_FALSE(info->enabled());  // the board is away while the draw runs
    ASSERT_EQ(v.playerLotteries.size(), 2u);
    // Each entry pairs a seat's id with a copy of its tickets. The dead seat 1 is left out, so
    // position 1 belongs to seat 2: the index is not the seat id.
    EXPECT_EQ(v.playerLotteries[0], (std::pair<int, std::string>{0, "1,2"}));
    EXPECT_EQ(v.playerLotteries[1], (std::pair<int, std::string>{2, "7,12"}));
    // The range is checked on the number the view drew itself, before the test replaces it.
    EXPECT_GE(v.rewardNumber, 1);
    EXPECT_LE(v.rewardNumber, 28);
    // Both the dead seat 1 and the living seat 2 hold 7, so a draw that failed to skip the dead
    // would pay the wrong seat.
    v.rewardNumber = 7;
    EXPECT_EQ(v.speakIndex, RunLottoView::LOTTERY);
    EXPECT_EQ(v.message, line(7));
    EXPECT_EQ(v.reward, "123,456");

    h->advance(3.15);
    EXPECT_EQ(v.speakIndex, RunLottoView::RUNING);
    EXPECT_FALSE(v.showNumber);
    h->advance(3.05);
    EXPECT_TRUE(v.showNumber);
    EXPECT_EQ(v.winner, 2);
    // 1000 + 123456 = 124456. The cash is paid when the ball shows, ahead of the lines that name
    // the winner.
    EXPECT_EQ(b.money, 124456);
    // Seat 0 did not win, yet its tickets and its count are cleared too.
    for (game::Char* s : {&a, &b}) {
        EXPECT_EQ(s->lotteries, "");
        EXPECT_EQ(s->buyLottoCount, 0);
    }
    EXPECT_EQ(gd->lottery, 123456);  // cleared only once the win is announced
    frames(2);
    EXPECT_TRUE(drew("ball_07"));

    h->advance(0.55);
    EXPECT_EQ(v.speakIndex, RunLottoView::WINNERIS);
    h->advance(2.05);
    EXPECT_EQ(v.speakIndex, RunLottoView::WINNER);
    EXPECT_EQ(v.message,
              game::Game::combine(line(10), std::vector<std::string>{game::SYSTEM_MSG::msgType(
                                                game::_SYS_TEXT_CHAR_NAME_, 2)}));
    EXPECT_EQ(effects("Y-4145"), 1u);
    h->advance(1.55);
    EXPECT_EQ(v.speakIndex, RunLottoView::CONGRADULATION);
    EXPECT_EQ(v.message, game::Game::combine(line(11), std::vector<std::string>{"123,456"}));
    EXPECT_EQ(gd->lottery, 0);
    // The play controller gets its turn back once the view has left, not when the win is
    // announced.
    EXPECT_EQ(fake.lotteryDrawEnds, 0);
    frames(2);
    // The bars keep the tickets drawn against.
    EXPECT_NE(test::findLabel(drawn(), "7,12"), nullptr);

    h->advance(1.7);  // 11.6 s after opening, and the exit
    EXPECT_FALSE(drawOpen());
    EXPECT_TRUE(info->enabled());
    EXPECT_EQ(fake.lotteryDrawEnds, 1);
}

TEST_F(LotteryTest, AnUnwonDrawLeavesJackpotAndTicketsForNextMonth) {
    game::Char& a = seat(0);
    a.lotteries = "4";
    a.buyLottoCount = 1;
    game::Char& dead = seat(1);
    dead.lotteries = "9";
    dead.char_state = game::DIED;
    const int cash = dead.money;
    gd->lottery = 8000;

    RunLottoView& v = openDraw();
    v.rewardNumber = 9;  // only the dead seat held it
    // Covers the opening line and the running balls in one go, about 3 s each.
    h->advance(6.2);
    EXPECT_EQ(v.winner, -1);
    EXPECT_EQ(dead.money, cash);
    h->advance(0.55);
    EXPECT_EQ(v.speakIndex, RunLottoView::NOONE);
    h->advance(3.15);
    EXPECT_EQ(v.speakIndex, RunLottoView::NEXTMONTH);
    h->advance(1.55);
    EXPECT_EQ(v.speakIndex, RunLottoView::HOPE);
    EXPECT_TRUE(drawOpen());
    h->advance(2.3);  // 13.3 s after opening, and the exit
    EXPECT_FALSE(drawOpen());
    EXPECT_EQ(fake.lotteryDrawEnds, 1);
    // Without a winner nothing is reset: the jackpot carries over and the living seat keeps its
    // ticket and its count.
    EXPECT_EQ(gd->lottery, 8000);
    EXPECT_EQ(a.lotteries, "4");
    EXPECT_EQ(a.buyLottoCount, 1);
}

TEST_F(LotteryTest, HeadlessTheDrawRunsToItsEndWithoutInput) {
    seat(0).lotteries = "5";
    gd->lottery = 4000;
    RunLottoView::create();
    h->setWatchdog(true);  // a stretch with nothing pending would fail the run
    // The number is left random here, so the limit of 14 s has to cover the longer, unwon course
    // of 13.3 s as well as the won one of 11.6 s.
    EXPECT_TRUE(h->runUntil([&] { return fake.lotteryDrawEnds == 1; }, 14)) << h->failure();
    EXPECT_FALSE(drawOpen());
}

TEST_F(LotteryTest, AJackpotNearTheLimitSaturatesTheWinnersCash) {
    game::Char& a = seat(0);
    a.lotteries = "28";
    // Adding 1000 would pass the int limit by 990, so the sum has to stop at INT_MAX instead of
    // wrapping to a negative amount.
    a.money = INT_MAX - 10;
    gd->lottery = 1000;
    RunLottoView& v = openDraw();
    v.rewardNumber = 28;
    h->advance(6.2);
    EXPECT_EQ(v.winner, 0);
    EXPECT_EQ(a.money, INT_MAX);
}

TEST_F(LotteryTest, SixSeatsRaiseTheDrawToMakeRoomForTheThirdRowOfBars) {
    // Each seat with tickets gets a bar, and bars stand two to a row, so six seats fill three
    // rows.
    for (int id = 0; id < 6; ++id) seat(id).lotteries = std::to_string(id + 1);
    RunLottoView& v = openDraw();
    EXPECT_EQ(v.drawOffset(), -70.f);
    frames(2);
    std::vector<float> rows;
    // Collects the tops of the bars in drawing order. Equal pairs show two bars in a row, and the
    // rows lie 64 apart: 438, 502, 566.
    for (const auto& im : drawn().images)
        if (im.texture.find("lotto_numberbar@2x") != std::string::npos) rows.push_back(im.rect.y);
    EXPECT_EQ(rows, (std::vector<float>{438, 438, 502, 502, 566, 566}));
    // Ball names are padded to two digits, so 3 becomes ball_03 and 28 stays as it is.
    EXPECT_EQ(RunLottoView::ballName(3), "ball_03");
    EXPECT_EQ(RunLottoView::ballName(28), "ball_28");
}

}  // namespace
}  // namespace lottodialogtest
