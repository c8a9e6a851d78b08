// The computer player's money: the cash/deposit balance, the loan, the stock trade at the
// start of its turn and the lottery tickets.

#include <limits>

#include "AiFixtures.h"
#include "game/data/StockData.h"
#include "game/data/StockSystem.h"

using game::Char;

namespace aitest {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();

class AiBankTest : public AiTest {
protected:
    // Each test starts with the bank's event set, and host.events then shows whether the check
    // replaced it with _EVENT_NON_.
    AiBankTest() { play.event = game::_EVENT_BANK_; }
    // Either callback counts, since the tests ask whether the turn continues and not by which
    // step.
    bool walkGoesOn() { return bg.isPending("endOfWalking") || bg.isPending("startWalking"); }
    // A market day that is no holiday.
    void workday() {
        while (gd.isHoliday()) ++gd.roundCount;
    }
};

// The share is cash out of cash plus deposit, here 100000 in total. With 50 wanted, 40 % and 74 %
// are 10 and 24 points off and stay, while 75 % is exactly 25 off and moves, so the limit itself
// belongs to the moving side. A move goes all the way to the wanted share: 20 % takes 30000 out of
// the deposit to reach 50000.
TEST_F(AiBankTest, RebalancesOnlyTwentyFivePointsOffTheWantedShare) {
    struct Case {
        // The sign of moved follows the cash: positive is a withdrawal, negative a deposit. The
        // deposit changes by the opposite amount, so the sum of the two stays the same.
        int money, bank, entry, moved;  // entry -1: no move
        const char* shown;
    };
    gd.step = 2;        // passing: no loan
    Char& s = seat(0);  // wants 50 % in cash
    for (const Case c :
         {Case{40000, 60000, -1, 0, ""}, Case{20000, 80000, game::_SYS_STR_CARRY_, 30000, "30,000"},
          Case{80000, 20000, game::_SYS_STR_SAVE_, -30000, "30,000"}, Case{74000, 26000, -1, 0, ""},
          Case{75000, 25000, game::_SYS_STR_SAVE_, -25000, "25,000"}}) {
        s.money = c.money;
        s.bank = c.bank;
        host.lines.clear();
        host.events.clear();
        s.AI_checkForBank();
        EXPECT_EQ(s.money, c.money + c.moved) << c.money;
        EXPECT_EQ(s.bank, c.bank - c.moved) << c.money;
        if (c.entry < 0) {
            EXPECT_TRUE(host.lines.empty());
            EXPECT_EQ(host.events, (std::vector<int>{game::_EVENT_NON_}));
        } else {
            ASSERT_EQ(host.lines.size(), 1u);
            EXPECT_EQ(host.lines[0].entry, c.entry);
            EXPECT_EQ(host.lines[0].speaker, 0);
            EXPECT_EQ(host.lines[0].values, (std::vector<std::string>{c.shown}));
            EXPECT_TRUE(host.events.empty());  // the bank's event stays for the second pass
        }
    }
}

// The block works in one direction. At 20 % cash the seat wants to withdraw 30000 and gets
// nothing, yet the walk must still continue or the turn would hang. At 80 % the same 30000 goes
// the other way and is accepted, with the block still on.
TEST_F(AiBankTest, ABlockedBankTakesDepositsButGivesNothing) {
    gd.step = 2;
    Char& s = seat(0);
    s.setStateCount(game::pBANK_BLOCK, 3);
    s.money = 20000;
    s.bank = 80000;
    s.AI_checkForBank();
    EXPECT_EQ(s.money, 20000);
    EXPECT_EQ(s.bank, 80000);
    EXPECT_TRUE(walkGoesOn());
    s.money = 80000;
    s.bank = 20000;
    s.AI_checkForBank();
    EXPECT_EQ(s.money, 50000);
    EXPECT_EQ(s.bank, 50000);
}

// Cash plus deposit is zero or negative in each case, so there is no meaningful share to compare:
// 0 + 0 and -1 + 1 would both mean dividing by zero. The amounts must come out untouched.
TEST_F(AiBankTest, DebtOrNothingNeverTakesTheDepositBelowZero) {
    gd.step = 2;
    Char& s = seat(0);
    struct Case {
        int money, bank;
    };
    for (const Case c : {Case{-5000, 0}, Case{-5000, 3000}, Case{0, 0}, Case{-1, 1}}) {
        s.money = c.money;
        s.bank = c.bank;
        host.lines.clear();
        s.AI_checkForBank();
        EXPECT_EQ(s.money, c.money);
        EXPECT_EQ(s.bank, c.bank);
        EXPECT_TRUE(host.lines.empty());
    }
}

TEST_F(AiBankTest, NoMoneyIsLostAtTheIntegerLimit) {
    gd.step = 2;
    Char& s = seat(11);  // wants 80 % in cash
    s.money = kMax;
    s.bank = kMax;  // share 50: a withdrawal the cash cannot hold
    s.AI_checkForBank();
    // Added in 64 bits because the sum of two full ints does not fit in one. The test leaves open
    // how much is moved and asks that the total survives and the deposit does not go negative.
    EXPECT_EQ(std::int64_t{s.money} + s.bank, 2LL * kMax);
    EXPECT_GE(s.bank, 0);
}

// Two limits are tried, each from both sides. A deadline of 7 is too far off and 6 is near enough;
// at 6, a deposit of 50000 pays the 20000 and keeps 30000, while 19999 is one short, so the loan
// stays whole with no part payment.
TEST_F(AiBankTest, ALoanDueWithinSixTurnsIsRepaidFromTheDeposit) {
    Char& s = seat(0);
    struct Case {
        int deadline, bank;
        bool repaid;
    };
    for (const Case c : {Case{7, 50000, false}, Case{6, 50000, true}, Case{6, 19999, false}}) {
        s.money = c.bank;  // share 50: no balance
        s.bank = c.bank;
        s.credit = 20000;
        s.creditDeadline = c.deadline;
        host.lines.clear();
        // Callbacks left by an earlier case would make walkGoesOn() true for a later one, whatever
        // that case did.
        bg.cancelPending();
        s.AI_checkForBank();
        EXPECT_EQ(s.credit, c.repaid ? 0 : 20000);
        EXPECT_EQ(s.bank, c.repaid ? c.bank - 20000 : c.bank);
        if (c.repaid) {
            EXPECT_EQ(s.creditDeadline, 0);
            ASSERT_EQ(host.lines.size(), 1u);
            EXPECT_EQ(host.lines[0].entry, game::_SYS_STR_PAY_CREDIT_);
            // The loan's amount is shown as plain digits, unlike the balance lines, which group
            // them as in 30,000.
            EXPECT_EQ(host.lines[0].values, (std::vector<std::string>{"20000"}));
        } else {
            EXPECT_TRUE(walkGoesOn());
        }
    }
}

// The ceiling is 180000 and 60 % of it is 108000. The loan goes into the deposit, 10000 + 108000 =
// 118000. That leaves cash far below the wanted half, but the single line and the full deposit
// show that no rebalancing follows in the same call.
TEST_F(AiBankTest, APoorSeatBorrowsItsShareOfTheCeiling) {
    Char& s = seat(0);  // borrows 60 % of 1.8 x 100000
    s.money = 10000;
    s.bank = 10000;
    s.AI_checkForBank();
    EXPECT_EQ(s.credit, 108000);
    EXPECT_EQ(s.creditDeadline, 30);
    EXPECT_EQ(s.bank, 118000);
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0].entry, game::_SYS_STR_CREDIT_);
    EXPECT_EQ(host.lines[0].values, (std::vector<std::string>{"108000"}));
    EXPECT_EQ(host.events, (std::vector<int>{game::_EVENT_NON_}));
}

TEST_F(AiBankTest, ARichSeatBorrowsOnlyOnADrawOfZero) {
    Char& s = seat(0);
    for (const bool zero : {false, true}) {
        s.money = 50000;
        s.bank = 50000;
        s.credit = 0;
        // The predicate must make the same draws, with the same bounds and in the same order, as
        // the code under test; otherwise the chosen stream no longer steers the decision.
        drawsWhere([&](engine::RandomStream& r) { return (r.belowInt(10) == 0) == zero; });
        s.AI_checkForBank();
        EXPECT_EQ(s.credit, zero ? 108000 : 0);
    }
}

// Both seats are poor enough to borrow and hold equal cash and deposit, which for the first leaves
// nothing to rebalance. The first gets no loan even with the draw that lets a rich seat borrow,
// because its rate is 0; the second is stopped by the block.
TEST_F(AiBankTest, SomeNeverBorrowAndABlockedBankLendsNothing) {
    Char& two = seat(2);  // credit rate 0
    two.money = 10000;
    two.bank = 10000;
    drawsWhere([](engine::RandomStream& r) { return r.belowInt(10) == 0; });
    two.AI_checkForBank();
    EXPECT_EQ(two.credit, 0);
    EXPECT_TRUE(walkGoesOn());

    Char& zero = seat(1);
    zero.money = 10000;
    zero.bank = 10000;
    zero.setStateCount(game::pBANK_BLOCK, 2);
    zero.AI_checkForBank();
    EXPECT_EQ(zero.credit, 0);
}

// ---- stocks ----

class AiStockTest : public AiBankTest {
protected:
    // The market starts neutral, with each price equal to its initial and weekly price, so a test
    // makes a stock cheap or profitable by changing just the fields it needs. Prices are in
    // hundredths, 2000 being 20.00, while a holding's averageCost is in whole units. The working
    // day matters because no trade happens on a holiday.
    AiStockTest() : market(seattest::marketOf(3)) {
        workday();
        game::StockData::marketIndex = 0;
        for (game::StockData& st : market.stocks) {
            st.price = 2000;
            st.initPrice = 2000;
            st.weekPrice = 2000;
            st.amount = 5000;
            st.total = 5000;
            st.rate = 0;
        }
    }
    // The first draw (0 to 2) lets the seat trade.
    void tradeDraw() {
        drawsWhere([](engine::RandomStream& r) { return r.belowInt(3) == 2; });
    }
    game::StockSystem& market;
};

TEST_F(AiStockTest, AProfitableHoldingIsSoldWholeIntoTheDeposit) {
    Char& s = seat(2);  // stock rate 0: never buys
    s.money = 50000;
    s.bank = 50000;
    s.enableBuyStock = true;
    s.ownStocks->emplace_back(0, 100, 10.0f);  // 10 x 1.25 < 20
    market.stocks[1].price = 1000;             // cheap, but not for this seat
    tradeDraw();
    EXPECT_TRUE(s.AI_checkBuyStock());
    EXPECT_FALSE(s.enableBuyStock);
    EXPECT_TRUE(s.ownStocks->empty());
    EXPECT_EQ(s.bank, 50000 + 100 * 20);
    EXPECT_EQ(s.money, 50000);
    // The shares sold go back to the market, so both counts rise from 5000 by 100; a purchase
    // lowers them in the same way.
    EXPECT_EQ(market.stocks[0].amount, 5100);
    EXPECT_EQ(market.stocks[0].total, 5100);
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0].entry, game::_SYS_STR_STOCK_MSG_);
    EXPECT_EQ(host.lines[0].speaker, 2);
}

// The first two cases hold the same pair in opposite order, so a tie broken by stock number would
// fail one of them. The third adds a holding worth more at the end of the list, which must win
// over the earlier ones.
TEST_F(AiStockTest, TheMostValuableCandidateIsSoldTiesInHoldingOrder) {
    Char& s = seat(2);
    market.stocks[1].price = 1000;  // 10.00
    market.stocks[2].price = 3000;  // 30.00
    struct Case {
        std::vector<game::Owning> holdings;
        int sold;
    };
    // Values: stock 0 100 x 20 = 2000, stock 1 200 x 10 = 2000, stock 2 100 x 30 = 3000.
    const game::Owning a(0, 100, 10.0f), b(1, 200, 5.0f), c(2, 100, 10.0f);
    for (const Case& k : {Case{{a, b}, 0}, Case{{b, a}, 1}, Case{{a, b, c}, 2}}) {
        s.money = 50000;
        s.bank = 50000;
        s.enableBuyStock = true;
        *s.ownStocks = k.holdings;
        tradeDraw();
        EXPECT_TRUE(s.AI_checkBuyStock());
        EXPECT_EQ(s.ownStocks->size(), k.holdings.size() - 1);
        for (const game::Owning& o : *s.ownStocks) EXPECT_NE(o.stockId, k.sold);
    }
}

// The holding is as profitable as the one sold whole above, so the rate of -7 is what prevents the
// sale.
TEST_F(AiStockTest, AStockAtTheLowerLimitCannotBeSold) {
    Char& s = seat(2);
    s.money = 50000;
    s.bank = 50000;
    s.enableBuyStock = true;
    s.ownStocks->emplace_back(0, 100, 10.0f);
    market.stocks[0].rate = -7;
    tradeDraw();
    EXPECT_FALSE(s.AI_checkBuyStock());
    EXPECT_EQ(s.ownStocks->size(), 1u);
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(AiStockTest, NeverBuysTheStockItSellsAndPaysFromTheDeposit) {
    Char& s = seat(30);  // stock rate 50
    s.money = 50000;
    s.bank = 50000;
    s.enableBuyStock = true;
    s.ownStocks->emplace_back(0, 100, 10.0f);  // sold
    // At 0.6 x 100.00 = 60.00 against a price of 20.00, stock 0 would qualify for buying as well.
    // It must be passed over because it is being sold in this same turn.
    market.stocks[0].initPrice = 10000;        // cheap too
    market.stocks[1].initPrice = 10000;        // cheap: 0.6 x 100.00 > 10.00
    market.stocks[1].price = 1000;
    tradeDraw();
    EXPECT_TRUE(s.AI_checkBuyStock());
    // budget 50000: n = min(5000, 50000 / 5 / 10) = 1000 shares for 10000 from the deposit.
    ASSERT_EQ(s.ownStocks->size(), 1u);
    EXPECT_EQ((*s.ownStocks)[0].stockId, 1);
    EXPECT_EQ((*s.ownStocks)[0].ownedNum, 1000);
    EXPECT_FLOAT_EQ((*s.ownStocks)[0].averageCost, 10.0f);
    EXPECT_EQ(s.money, 50000);
    EXPECT_EQ(s.bank, 50000 + 2000 - 10000);
    EXPECT_EQ(market.stocks[1].amount, 4000);
    EXPECT_EQ(market.stocks[1].total, 4000);
}

// The cash would cover the cost many times over, but purchases are paid from the deposit, which is
// one short. The seat neither draws on the cash nor buys fewer shares.
TEST_F(AiStockTest, APurchaseTheDepositCannotPayIsNotMade) {
    Char& s = seat(30);
    s.money = 95000;
    s.bank = 9999;  // the cost is 10000
    s.enableBuyStock = true;
    market.stocks[1].initPrice = 10000;
    market.stocks[1].price = 1000;
    tradeDraw();
    EXPECT_FALSE(s.AI_checkBuyStock());
    EXPECT_TRUE(s.ownStocks->empty());
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(AiStockTest, ALoanDueSoonStopsBuying) {
    Char& s = seat(30);
    s.money = 50000;
    s.bank = 50000;
    // The size of the loan does not matter here: a debt of 1 is enough to stop buying at 16 turns,
    // and at 17 the same seat buys.
    s.credit = 1;
    s.creditDeadline = 16;
    s.enableBuyStock = true;
    market.stocks[1].initPrice = 10000;
    market.stocks[1].price = 1000;
    tradeDraw();
    EXPECT_FALSE(s.AI_checkBuyStock());
    s.creditDeadline = 17;
    // The flag and the draw are set again so that the deadline is the one difference between the
    // two calls.
    s.enableBuyStock = true;
    tradeDraw();
    EXPECT_TRUE(s.AI_checkBuyStock());
}

// The refusals differ in what they do to the flag. A holiday leaves it set, while on a working day
// a failed draw clears it, so the seat gets one chance per turn.
TEST_F(AiStockTest, OncePerTurnAndNeverOnAHoliday) {
    Char& s = seat(30);
    s.enableBuyStock = false;
    EXPECT_FALSE(s.AI_checkBuyStock());
    s.enableBuyStock = true;
    while (!gd.isHoliday()) ++gd.roundCount;
    EXPECT_FALSE(s.AI_checkBuyStock());
    EXPECT_TRUE(s.enableBuyStock);  // the turn driver clears it
    workday();
    drawsWhere([](engine::RandomStream& r) { return r.belowInt(3) != 2; });
    EXPECT_FALSE(s.AI_checkBuyStock());
    EXPECT_FALSE(s.enableBuyStock);
}

// ---- lottery ----

TEST_F(AiBankTest, TwoTicketsThisPeriodLeaveRoomForOneAutomaticTicket) {
    Char& s = seat(0);
    s.money = 50000;
    s.enableBuyLotto = true;
    // Three automatic tickets is the limit for a period, so two already bought give k = 3 - 2 = 1
    // and a second draw of 0 or 1; here it is 1.
    s.buyLottoCount = 2;
    // The 1-in-3 draw, then b from 0 to k = 1 inclusive.
    drawsWhere([](engine::RandomStream& r) { return r.belowInt(3) == 0 && r.belowInt(2) == 1; });
    EXPECT_TRUE(s.AI_checkBuyAutoLotto());
    EXPECT_EQ(s.buyLottoCount, 3);
    EXPECT_EQ(s.lotteryNumbers().size(), 1u);
    // An automatic ticket costs half of what the lottery square charges, which the full price
    // taken further down confirms.
    EXPECT_EQ(s.money, 50000 - game::GameData::aLottoAmount() / 2);
    EXPECT_FALSE(s.enableBuyLotto);
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0].entry, game::_SYS_STR_INLOTTERY_);

    // Three this period: no automatic ticket, but the lottery square still sells one.
    s.enableBuyLotto = true;
    drawsWhere([](engine::RandomStream& r) { return r.belowInt(3) == 0; });
    EXPECT_FALSE(s.AI_checkBuyAutoLotto());
    EXPECT_TRUE(s.AI_checkForBuyLottery());
    EXPECT_EQ(s.lotteryNumbers().size(), 2u);
    EXPECT_EQ(s.money, 50000 - game::GameData::aLottoAmount() / 2 - game::GameData::aLottoAmount());
}

// With no ticket yet, k is 3 and the second draw runs from 0 to 3. A draw of 0 buys nothing and
// leaves the flag set, so the second attempt needs no new one; a draw of 3 buys three.
TEST_F(AiBankTest, AutomaticTicketsAreDistinctAndADrawOfNoneBuysNothing) {
    Char& s = seat(0);
    s.money = 50000;
    s.enableBuyLotto = true;
    drawsWhere([](engine::RandomStream& r) { return r.belowInt(3) == 0 && r.belowInt(4) == 0; });
    EXPECT_FALSE(s.AI_checkBuyAutoLotto());
    EXPECT_TRUE(s.enableBuyLotto);
    EXPECT_TRUE(s.lotteryNumbers().empty());

    drawsWhere([](engine::RandomStream& r) { return r.belowInt(3) == 0 && r.belowInt(4) == 3; });
    EXPECT_TRUE(s.AI_checkBuyAutoLotto());
    auto nums = s.lotteryNumbers();
    ASSERT_EQ(nums.size(), 3u);
    // Strictly rising numbers prove two things at once: the list is sorted and no number appears
    // twice.
    EXPECT_TRUE(nums[0] < nums[1] && nums[1] < nums[2]);
}

TEST_F(AiBankTest, APoorSeatBuysNoTicketUnlessThereIsAJackpot) {
    Char& s = seat(0);
    s.money = 5000;
    s.bank = 4999;
    s.enableBuyLotto = true;
    gd.lottery = 0;
    // A copy of the stream, compared afterwards: the refusal must come before any draw, so that it
    // does not shift the random numbers that later decisions use.
    engine::RandomStream before = logic();
    EXPECT_FALSE(s.AI_checkBuyAutoLotto());
    EXPECT_FALSE(s.AI_checkForBuyLottery());
    EXPECT_TRUE(drewNothingSince(before));
    EXPECT_TRUE(walkGoesOn());
    // The seat is as poor as before, with 9999 in all; a jackpot of just 1 is enough to make the
    // lottery square sell it a ticket.
    gd.lottery = 1;
    EXPECT_TRUE(s.AI_checkForBuyLottery());
}

}  // namespace
}  // namespace aitest
