// The ATM, the bank counter and the loan screen: the money moves, their limits and where
// each visit goes next.

#include "FakeDialogPlay_b.h"
#include "game/dialogs/BankViews.h"
#include "game/dialogs/LoanView.h"

namespace bankdialogtest {
namespace {

using game::ATMView;
using game::BankView;
using game::LoanView;

// Plays whole bank visits against a faked game and checks the seat's cash, deposit, loan and
// deadline afterwards, together with the place where control goes next. A visit starts at the ATM,
// may pass to the counter and from there to the loan screen; whichever view ends it reports the
// empty event and logs one goOnMove, while a view that hands over reports nothing. The views are
// reached through their static delegates(), and the clock has to be advanced before a closing or a
// hand-over can be seen.
class BankTest : public DialogTest {
protected:
    // The reference points at the live seat, so a test can change the loan between steps and read
    // the result after a view has closed.
    game::Char& customer(int money, int bank, int credit = 0) {
        game::Char& c = seat(3);
        c.money = money;
        c.bank = bank;
        c.credit = credit;
        return c;
    }
    // A count above zero is what blocks the seat; the tests using it rely on the block outlasting
    // the visit.
    void block(game::Char& c) { c.stateCount[game::pBANK_BLOCK] = 3; }
    // Runs the ATM to its end with the split at `cash`.
    void atmDone(int cash) {
        ATMView::delegates()->setCash(cash);
        ATMView::delegates()->done();
        h.advance(0.5);
    }
};

TEST_F(BankTest, PassingSeatGetsOnlyTheAtmAndTheWalkGoesOn) {
    game::Char& c = customer(30000, 10000);
    // Steps still to walk keep the counter shut, so enterBank must be false; the tests that want
    // the counter set the step to 0.
    gd->step = 2;  // only passing the square
    ATMView::create();
    h.advance(0.5);
    ASSERT_NE(ATMView::delegates(), nullptr);
    EXPECT_FALSE(ATMView::delegates()->enterBank);
    ASSERT_TRUE(tapImage("ok"));  // the split as it stands
    h.advance(0.5);
    EXPECT_EQ(c.money, 30000);
    EXPECT_EQ(c.bank, 10000);
    EXPECT_EQ(vp->refreshes, 1);
    EXPECT_EQ(vp->lastEvent(), game::_EVENT_NON_);
    EXPECT_EQ(logCount("goOnMove"), 1u);
    EXPECT_EQ(BankView::delegates(), nullptr);
    EXPECT_EQ(effects("Effect 00003"), 1u);
}

TEST_F(BankTest, TheSliderMovesMoneyWithoutChangingTheTotal) {
    game::Char& c = customer(30000, 10000);
    gd->step = 0;
    ATMView::create();
    ATMView& atm = *ATMView::delegates();
    // The total is 30000 + 10000 = 40000. The last two values lie outside 0..40000 and must be
    // held inside it, or the slider would create money or overdraw the deposit.
    for (int v : {0, 12345, 40000, 50000, -5}) {
        atm.setCash(v);
        EXPECT_EQ(atm.cash + atm.deposit, 40000) << v;
        EXPECT_GE(atm.cash, 0);
        EXPECT_LE(atm.cash, 40000);
    }
    atmDone(12345);
    EXPECT_EQ(c.money, 12345);
    EXPECT_EQ(c.bank, 27655);
}

TEST_F(BankTest, ABlockedSeatCanOnlyDepositAndWithoutALoanGetsNoCounter) {
    game::Char& c = customer(30000, 10000);
    block(c);
    gd->step = 0;
    ATMView::create();
    h.frames(2);
    ATMView& atm = *ATMView::delegates();
    EXPECT_FALSE(atm.enterBank);
    EXPECT_TRUE(atm.closeWithdraw);
    EXPECT_TRUE(
        hasLabel(game::SYSTEM_MSG::msgType(game::_SYS_TEXT_BANK_, game::BANK_WITHDRAW_DISABLE)));
    // Holding 35000 would take 5000 out of the deposit, so the split has to stay at 30000 in cash.
    atm.setCash(35000);  // a withdrawal: refused
    EXPECT_EQ(atm.cash, 30000);
    // Keeping 5000 of the 30000 in cash pays in 25000, which lifts the deposit from 10000 to
    // 35000.
    atmDone(5000);  // a deposit
    EXPECT_EQ(c.money, 5000);
    EXPECT_EQ(c.bank, 35000);
    EXPECT_EQ(BankView::delegates(), nullptr);
    EXPECT_EQ(logCount("goOnMove"), 1u);
}

TEST_F(BankTest, CashOwedStaysOwedAtTheAtm) {
    game::Char& c = customer(-500, 0);
    gd->step = 2;
    ATMView::create();
    // Zero is the slider's lowest cash, yet confirming it must not write 0 over the -500, since
    // that would wipe out the debt for nothing.
    ATMView::delegates()->setCash(0);
    atmDone(0);
    EXPECT_EQ(c.money, -500);
    EXPECT_EQ(c.bank, 0);
}

TEST_F(BankTest, ABlockedSeatWithALoanReachesTheCounterWhereOnlyRepayingWorks) {
    game::Char& c = customer(30000, 10000, 20000);
    block(c);
    gd->step = 0;
    ATMView::create();
    EXPECT_TRUE(ATMView::delegates()->enterBank);
    // Asking for the 30000 already held leaves the split as it is, so this only closes the ATM.
    // The loan of 20000 is what still opens the counter for a blocked seat.
    atmDone(30000);
    ASSERT_NE(BankView::delegates(), nullptr);
    EXPECT_TRUE(BankView::delegates()->enabled());
    EXPECT_FALSE(BankView::delegates()->canLoan);
    EXPECT_TRUE(BankView::delegates()->canRepay);
    EXPECT_TRUE(vp->events.empty());  // the bank event runs on
    EXPECT_EQ(logCount("goOnMove"), 0u);
}

TEST_F(BankTest, TheCounterOffersWhatTheLoanAllows) {
    struct Case {
        int credit;
        bool canLoan, canRepay;
    };
    // The three loans stand at nothing, in between and at the ceiling of 180000: with none there
    // is nothing to repay, and at the ceiling nothing more can be borrowed.
    const Case cases[] = {{0, true, false}, {50000, true, true}, {180000, false, true}};
    game::Char& c = customer(1000, 1000);
    for (const Case& k : cases) {
        c.credit = k.credit;
        // Each create() has to work out both flags again from the present loan, not keep those of
        // the previous visit.
        BankView::create();
        EXPECT_EQ(BankView::delegates()->canLoan, k.canLoan) << k.credit;
        EXPECT_EQ(BankView::delegates()->canRepay, k.canRepay) << k.credit;
    }
}

TEST_F(BankTest, TheClerkGreetsThenAsksAfterTwoPointFourSeconds) {
    customer(1000, 1000);
    BankView::create();
    BankView& bank = *BankView::delegates();
    EXPECT_EQ(bank.speakIndex, game::WELCOME_BANK);
    // The waits of 2.3 and then 0.2 seconds bracket the change at 2.4, so a line that comes too
    // early or too late fails.
    h.advance(2.3);
    EXPECT_EQ(bank.speakIndex, game::WELCOME_BANK);
    h.advance(0.2);
    EXPECT_EQ(bank.speakIndex, game::CHOSE_SERVICE);
    EXPECT_EQ(bank.message, game::SYSTEM_MSG::msgType(game::_SYS_TEXT_BANK_, game::CHOSE_SERVICE));
    h.advance(3);
    EXPECT_EQ(bank.speakIndex, game::CHOSE_SERVICE);  // no further step
}

TEST_F(BankTest, LeavingTheCounterEndsTheVisit) {
    customer(1000, 1000);
    BankView::create();
    h.advance(0.5);
    ASSERT_TRUE(tapImage("exit"));
    h.advance(0.5);
    EXPECT_FALSE(BankView::delegates()->enabled());
    EXPECT_EQ(vp->lastEvent(), game::_EVENT_NON_);
    EXPECT_EQ(logCount("goOnMove"), 1u);
    EXPECT_EQ(LoanView::delegates(), nullptr);
}

TEST_F(BankTest, TheLoanButtonOpensTheLoanScreenAndTheVisitEndsThere) {
    game::Char& c = customer(1000, 1000);
    BankView::create();
    h.advance(0.5);
    ASSERT_TRUE(tapImage("bank_w2_btn1"));
    h.advance(0.5);
    ASSERT_NE(LoanView::delegates(), nullptr);
    EXPECT_FALSE(LoanView::delegates()->isRepay);
    EXPECT_TRUE(vp->events.empty());  // the counter handed over
    // The amount is set directly, without the pad. The loan is paid into the deposit, 1000 + 5000
    // = 6000, and not handed out as cash.
    LoanView::delegates()->trade = 5000;
    LoanView::delegates()->done();
    h.advance(1);
    EXPECT_EQ(c.credit, 5000);
    EXPECT_EQ(c.bank, 6000);
    EXPECT_EQ(vp->lastEvent(), game::_EVENT_NON_);
    EXPECT_EQ(logCount("goOnMove"), 1u);
}

TEST_F(BankTest, TheRepayButtonIsInertWithoutALoan) {
    customer(1000, 1000);
    BankView::create();
    h.advance(0.5);
    // The button is still drawn without a loan, so the tap finds it; what must not happen is the
    // loan screen opening or the counter closing.
    ASSERT_TRUE(tapImage("bank_w2_btn2"));
    h.advance(0.5);
    EXPECT_EQ(LoanView::delegates(), nullptr);
    EXPECT_TRUE(BankView::delegates()->enabled());
}

// ---- the loan screen ----

TEST_F(BankTest, ARepaymentTakesAtMostTheDepositAndKeepsTheDeadline) {
    game::Char& c = customer(1000, 20000, 50000);
    c.creditDeadline = 12;
    LoanView::create(false);
    LoanView& loan = *LoanView::delegates();
    EXPECT_EQ(loan.maxTrade, 50000);
    EXPECT_EQ(loan.limit, 20000);
    // No amount is entered first: repaying starts from the limit, the smaller of loan and deposit.
    // Here that is 20000, which leaves 50000 - 20000 = 30000 owed and an empty deposit.
    loan.done();
    EXPECT_EQ(c.credit, 30000);
    EXPECT_EQ(c.bank, 0);
    EXPECT_EQ(c.creditDeadline, 12);
    EXPECT_EQ(effects("pay"), 1u);
}

TEST_F(BankTest, RepayingTheWholeLoanClearsTheDeadline) {
    game::Char& c = customer(1000, 80000, 50000);
    c.creditDeadline = 7;
    LoanView::create(false);
    // The deposit of 80000 covers the whole 50000, so the amount offered at the start clears the
    // loan and leaves 30000.
    LoanView::delegates()->done();
    EXPECT_EQ(c.credit, 0);
    EXPECT_EQ(c.bank, 30000);
    EXPECT_EQ(c.creditDeadline, 0);
}

TEST_F(BankTest, TheCeilingIsTheStartingMoneyTimesOnePointEight) {
    customer(1000, 1000, 50000);
    LoanView::create(true);
    LoanView& loan = *LoanView::delegates();
    // The ceiling is 180000, which is 1.8 times 100000; with 50000 already owed, 130000 remains to
    // borrow.
    EXPECT_EQ(loan.maxTrade, 130000);
    EXPECT_EQ(loan.limit, 130000);
    loan.trade = 999999;  // above the limit, with no drawing pass in between
    // done() must apply the limit itself, as no frame has run that could have lowered the amount:
    // 50000 + 130000 gives 180000.
    loan.done();
    EXPECT_EQ(vp->seats[0]->credit, 180000);
}

TEST_F(BankTest, ThePadAppendsDigitsUpToTheCeiling) {
    customer(1000, 1000, 50000);
    LoanView::create(true);
    LoanView& loan = *LoanView::delegates();
    // Each digit shifts the amount one place to the left: 1, 12, 123.
    for (int k : {1, 2, 3}) loan.inputPad(k);
    EXPECT_EQ(loan.trade, 123);
    loan.inputPad(LoanView::kKeyMax);
    EXPECT_EQ(loan.trade, 130000);
    // Appending 4 would make 1300004, so the key is ignored and the amount is not cut down to the
    // limit.
    loan.inputPad(4);  // appending would pass the ceiling
    EXPECT_EQ(loan.trade, 130000);
    loan.inputPad(LoanView::kKeyClear);
    EXPECT_EQ(loan.trade, 0);
    // Three digits, the maximum, the refused 4 and the clear key make six sounds, so a refused key
    // is heard too.
    EXPECT_EQ(effects("usecard"), 6u);
}

TEST_F(BankTest, TappingThePadKeysEntersTheAmount) {
    customer(1000, 1000);
    LoanView::create(true);
    h.advance(0.6);
    for (int k : {4, 0, 0}) {
        // The frames are indexed by key code, so the tap lands in the middle of the key that is
        // drawn for that digit.
        const game::Rect& f = LoanView::numberPadFrames[static_cast<std::size_t>(k)];
        h.tap(f.x + f.width / 2, f.y + f.height / 2);
        h.frames(3);
    }
    EXPECT_EQ(LoanView::delegates()->trade, 400);
    EXPECT_TRUE(hasLabel("400"));
}

TEST_F(BankTest, AFirstLoanStartsTheDeadlineAndAFurtherOneKeepsIt) {
    game::Char& c = customer(1000, 1000);
    LoanView::create(true);
    LoanView::delegates()->trade = 10000;
    LoanView::delegates()->done();
    EXPECT_EQ(c.creditDeadline, LoanView::kDeadlineTurns);
    // The value 9 differs from the starting deadline, so a further loan that restarted the count
    // would show.
    c.creditDeadline = 9;
    LoanView::create(true);
    EXPECT_EQ(LoanView::delegates()->maxTrade, 170000);
    LoanView::delegates()->trade = 20000;
    LoanView::delegates()->done();
    EXPECT_EQ(c.credit, 30000);
    EXPECT_EQ(c.bank, 31000);
    EXPECT_EQ(c.creditDeadline, 9);
}

TEST_F(BankTest, ConfirmingZeroChangesNothing) {
    game::Char& c = customer(1000, 1000);
    LoanView::create(true);
    // Borrowing starts from zero, unlike repaying. Confirming it must neither start a deadline nor
    // play the payment sound.
    LoanView::delegates()->done();
    EXPECT_EQ(c.credit, 0);
    EXPECT_EQ(c.bank, 1000);
    EXPECT_EQ(c.creditDeadline, 0);
    EXPECT_EQ(effects("pay"), 0u);
    EXPECT_EQ(effects("Effect 00003"), 1u);
}

}  // namespace
}  // namespace bankdialogtest
