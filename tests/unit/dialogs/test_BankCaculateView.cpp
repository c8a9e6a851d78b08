// The month-end settlement: the interest, the champion, the hints and its end.

#include "FakeDialogPlay_b.h"
#include "game/data/Game.h"
#include "game/dialogs/BankCaculateView.h"

namespace bankdialogtest {
namespace {

using game::BankCaculateView;
using game::SYSTEM_MSG;

// Opens the settlement over the seats a test has added. Seats and balances must be set before
// open(), because the interest is credited as the view opens.
class MonthEndTest : public DialogTest {
protected:
    BankCaculateView& open() {
        BankCaculateView::create();
        return *BankCaculateView::delegates();
    }
    // The whole sequence: 3 + 3 + 0.6 + 1.2 + 1.2 s.
    void runSequence() { h.advance(9.2); }
    void tapScreen() {
        h.tap(480, 320);
        h.frames(3);
    }
};

// Interest is a tenth with the fraction dropped: 12345 / 10 gives 1234, so the balance becomes
// 13579. A seat with a loan earns nothing but keeps its row, while a dead seat gets neither, so
// the rows hold ids 0, 1 and 3.
TEST_F(MonthEndTest, LivingSeatsWithoutALoanEarnTenPerCent) {
    game::Char& a = seat(0);
    a.bank = 12345;
    game::Char& b = seat(1);
    b.bank = 50000;
    b.credit = 1000;
    game::Char& dead = seat(2);
    dead.bank = 7000;
    dead.char_state = game::DIED;
    game::Char& full = seat(3);
    full.bank = 2147483000;
    BankCaculateView& v = open();
    EXPECT_EQ(a.bank, 13579);
    EXPECT_EQ(b.bank, 50000);
    EXPECT_EQ(dead.bank, 7000);
    // A tenth of 2147483000 is 214748300; the sum would pass the int maximum, so the balance stops
    // there.
    EXPECT_EQ(full.bank, 2147483647);  // saturates
    ASSERT_EQ(v.numOfPlayer, 3);
    EXPECT_EQ(v.playerIdAry[0], 0);
    EXPECT_EQ(v.playerIdAry[1], 1);
    EXPECT_EQ(v.playerIdAry[2], 3);
    // The row keeps the deposit as it was before the interest was added.
    EXPECT_EQ(v.deposit[0], "$12,345");
    EXPECT_EQ(v.interest[0], "$1,234");
    EXPECT_EQ(v.interest[1], SYSTEM_MSG::msgType(game::_SYS_TEXT_BANK_CACULATE_, 0));
    EXPECT_EQ(BankCaculateView::interestOf(0), 0);
    EXPECT_EQ(BankCaculateView::interestOf(-50), 0);
}

// Tabs fill a column downwards before moving right: rows are 202 apart and columns 350. Comparing
// the whole list also pins the draw order and rules out a seventh tab.
TEST_F(MonthEndTest, SixSeatsFillThreeColumnsOfTwo) {
    for (int id = 0; id < 6; ++id) seat(id);
    open();
    h.advance(0.5);
    std::vector<std::pair<float, float>> tabs;
    for (const auto& im : drawn().images)
        if (im.texture.find("bank_tab1@2x") != std::string::npos)
            tabs.emplace_back(im.rect.x, im.rect.y);
    const std::vector<std::pair<float, float>> expected = {
        {-41.5f, 212}, {-41.5f, 414}, {308.5f, 212}, {308.5f, 414}, {658.5f, 212}, {658.5f, 414}};
    EXPECT_EQ(tabs, expected);
}

TEST_F(MonthEndTest, TheLinesHintsAndPagesFollowTheSequence) {
    seat(0).bank = 1000;
    BankCaculateView& v = open();
    EXPECT_EQ(v.message, SYSTEM_MSG::msgType(game::_SYS_TEXT_BANK_CACULATE_, 1));
    // No time limit: the first hint shows "---".
    EXPECT_EQ(v.hint, SYSTEM_MSG::msgType(game::_SYS_TEXT_SETTING_GAME_, 14,
                                          std::vector<std::string>{"---"}));
    // Each advance lands just past a step: 3.05 s, then 6.05 s, then 9.25 s, after the 9 s
    // sequence has ended.
    h.advance(3.05);
    EXPECT_EQ(v.message, SYSTEM_MSG::msgType(game::_SYS_TEXT_BANK_CACULATE_, 2));
    // No target was set, so entry 0's text stands in for the amount.
    EXPECT_EQ(v.hint, SYSTEM_MSG::msgType(game::_SYS_TEXT_SETTING_GAME_, 15,
                                          std::vector<std::string>{SYSTEM_MSG::msgType(
                                              game::_SYS_TEXT_SETTING_GAME_, 0)}));
    EXPECT_EQ(v.state, 0);
    h.advance(3);
    EXPECT_EQ(v.state, 1);
    EXPECT_TRUE(v.lockButton);
    h.advance(3.2);
    EXPECT_EQ(v.message, SYSTEM_MSG::msgType(game::_SYS_TEXT_BANK_CACULATE_, 6));
    EXPECT_FALSE(v.lockButton);
    EXPECT_TRUE(v.waitingForTap);
    EXPECT_EQ(effects("Y-5140"), 1u);
    EXPECT_EQ(effects("Y-5141"), 1u);
    EXPECT_EQ(effects("Y-5143"), 1u);  // character 0: 43
}

TEST_F(MonthEndTest, HintsCountTheDaysLeftAndShowTheTarget) {
    gd->gameTime = 90;
    gd->roundCount = 31;
    gd->winCondition = 5000000;
    seat(0);
    BankCaculateView& v = open();
    // 90 days less round 31 leaves 59.
    EXPECT_EQ(v.hint, SYSTEM_MSG::msgType(game::_SYS_TEXT_SETTING_GAME_, 14,
                                          std::vector<std::string>{"59"}));
    // Calling the update directly swaps to the other hint without waiting for the clock.
    v.updateHintWord();
    EXPECT_EQ(v.hint, SYSTEM_MSG::msgType(game::_SYS_TEXT_SETTING_GAME_, 15,
                                          std::vector<std::string>{"5,000,000"}));
}

// Seats 9 and 12 tie at 9000. The fake's ranking sorts stably, so the earlier seat, 9, stays first
// and becomes champion.
TEST_F(MonthEndTest, TheChampionIsFirstByPropertyWithTiesShownBeside) {
    game::Char& a = seat(4);
    a.money = 1000;
    game::Char& b = seat(9);
    b.money = 9000;
    game::Char& c = seat(12);
    c.money = 9000;
    BankCaculateView& v = open();
    // The first four steps end at 7.8 s, so the champion is already showing and the last line is
    // yet to come.
    h.advance(7.9);
    EXPECT_TRUE(v.showChampion);
    EXPECT_EQ(v.champion, 9);
    EXPECT_EQ(v.rankId, (std::vector<int>{9, 12}));
    EXPECT_EQ(v.money, "$9,000");
    EXPECT_EQ(v.property, "$" + game::Game::numberCommaFormat(b.getTotalProperty()));
    EXPECT_EQ(effects("Y-5152"), 1u);  // 9 + 43
    h.frames(1);
    // Picture numbers are the id plus one: 9 draws player 10, 12 draws player 13, and the poorer
    // seat 4 would be player 5.
    EXPECT_NE(test::findImage(drawn(), "bank_player10@2x.png"), nullptr);
    EXPECT_NE(test::findImage(drawn(), "player13_4@2x.png"), nullptr);  // the tied seat
    EXPECT_EQ(test::findImage(drawn(), "player5_4@2x.png"), nullptr);
}

// The same tap is tried twice: at 7 s the buttons are still locked and no event may reach the
// controller; after 9.2 s it must close the view.
TEST_F(MonthEndTest, ATapBeforeTheLastLineDoesNothingAndAfterItStartsTheMonth) {
    seat(0);
    open();
    h.advance(7.0);  // the champion's introduction
    tapScreen();
    EXPECT_TRUE(vp->events.empty());
    h.advance(2.2);
    ASSERT_TRUE(BankCaculateView::delegates()->waitingForTap);
    tapScreen();
    EXPECT_FALSE(BankCaculateView::delegates()->waitingForTap);
    EXPECT_EQ(vp->lastEvent(), game::_EVENT_NON_);
    EXPECT_EQ(vp->refreshes, 1);
    h.advance(0.5);
    // No advert to show: the root controller resumes the paused month start at once.
    EXPECT_EQ(vp->month1days, 1);
    EXPECT_EQ(vp->victories, 0);
    EXPECT_FALSE(BankCaculateView::delegates()->enabled());
}

TEST_F(MonthEndTest, TheLastDayOfTheTimeLimitGoesToVictoryWithoutSaving) {
    seat(0);
    // Makes checkGameTime() answer true, which sends the closing tap to the victory event instead
    // of the next month.
    vp->timeUp = true;
    open();
    runSequence();
    tapScreen();
    h.advance(0.5);
    EXPECT_EQ(vp->victories, 1);
    EXPECT_EQ(vp->month1days, 0);
    // An empty target shows that no month start was left paused for the root controller to resume.
    EXPECT_TRUE(root->pauseTarget.empty());
}

TEST_F(MonthEndTest, ItCountsAsPendingOnlyWhileItWaitsForTheTap) {
    seat(0);
    open();
    runSequence();
    // Nothing else runs: the settlement alone keeps the runtime waiting for the tap.
    h.advance(3);
    EXPECT_TRUE(h.rt().hasPending());
    tapScreen();
    // Gives the work started by the tap time to run out, so anything still pending would come from
    // the settlement itself.
    h.advance(3);
    EXPECT_FALSE(BankCaculateView::delegates()->waitingForTap);
    EXPECT_FALSE(h.rt().hasPending());
}

}  // namespace
}  // namespace bankdialogtest
