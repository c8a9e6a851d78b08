// The payment rule (money is never made or destroyed), worth and the forced stock sale.

#include <gtest/gtest.h>

#include <limits>

#include "SeatFixtures.h"
#include "game/data/StockSystem.h"

using namespace game;
using seattest::SeatTest;

TEST_F(SeatTest, PaymentsTakeFromThePursesInOrderAndConserveMoney) {
    struct Case {
        const char* what;
        int cash, bank, loan;
        int amount;
        const char* way;
        int to;  // 8 the other seat, -1 the pot, -2 nobody
        int cashAfter, bankAfter, result, gained;
    };
    // In the first case the default rule empties the deposit of 200 and takes the rest from cash:
    // 300 + 200 - 1000 = -500. The receiver gets only the 500 the payer really had, not the 1000
    // charged. In the capped-share case a worth of 100 - 300 plus the loan of 300 again leaves 100
    // to hand over.
    const std::vector<Case> cases{
        {"default rule into debt", 300, 200, 0, 1000, "", 8, -500, 0, 500, 500},
        {"deposit poured into negative cash", -100, 400, 0, 200, "", -2, 100, 0, 200, 0},
        {"cash only, short", 50, 0, 0, 80, "cash", 8, 0, 0, 50, 50},
        {"bank only, empty, to the pot", 500, 0, 0, 80, "bank", -1, 500, 0, 0, 0},
        {"bank only", 0, 300, 0, 120, "bank", -1, 0, 180, 120, 120},
        {"share capped by worth plus loan", 100, 0, 300, 1000, "", 8, -900, 0, 100, 100},
        {"a payer worth less than nothing gives nothing", -5000, 0, 100, 300, "", 8, -5300, 0, 0,
         0},
        {"a negative amount is refused", 500, 500, 0, -80, "", 8, 500, 500, 0, 0},
        {"a negative amount by cash is refused", 500, 500, 0, -80, "cash", 8, 500, 500, 0, 0},
        {"an unknown purse takes nothing", 500, 500, 0, 80, "purse", 8, 500, 500, 0, 0},
        {"zero", 500, 500, 0, 0, "", 8, 500, 500, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The seat list and turn order are emptied so that each case has just one seat 7 and one
        // seat 8.
        host.seats.clear();
        gd.playTurnIds.clear();
        Char& payer = seat(7);
        Char& other = seat(8);
        payer.money = c.cash;
        payer.bank = c.bank;
        payer.credit = c.loan;
        other.money = 1000;
        gd.lottery = 10;
        // A nonzero charge is planted so that the zero expected below proves that pay() cleared
        // it, even when it refuses the amount.
        host.due = 99;
        const int refreshes = host.moneyRefreshes;
        EXPECT_EQ(payer.pay(c.amount, c.way, c.to), c.result);
        EXPECT_EQ(payer.money, c.cashAfter);
        EXPECT_EQ(payer.bank, c.bankAfter);
        EXPECT_EQ(host.due, 0);
        // For -2 there is no receiver to measure, so the gain counts as 0 although pay() may
        // return more, as with the 200 of the second case.
        const int gain = c.to == 8 ? other.money - 1000 : c.to == -1 ? gd.lottery - 10 : 0;
        EXPECT_EQ(gain, c.gained);
        if (c.amount >= 0) {
            EXPECT_EQ(host.moneyRefreshes, refreshes + 1);
        }
        // The receiver never gets more than left the payer (as purse money or as new
        // debt); from one purse it gets exactly what that purse gave.
        if (c.to != -2) {
            const long long before = static_cast<long long>(c.cash) + c.bank;
            const long long after = static_cast<long long>(payer.money) + payer.bank;
            // Under the default rule the payer may lose more than the receiver gains: 1000 leaves
            // in the first case and 500 arrives. A named purse cannot go into debt, so there both
            // sides must match exactly.
            if (std::string(c.way).empty())
                EXPECT_LE(gain, before - after);
            else
                EXPECT_EQ(gain, before - after);
            EXPECT_GE(gain, 0);
        }
    }
}

TEST_F(SeatTest, PayingOneselfMovesNothingAndReceiversSaturate) {
    Char& a = seat(1);
    Char& b = seat(2);
    a.money = 700;
    host.due = 50;
    // The full amount is reported and the charge is cleared, yet no purse changes and no money
    // refresh is requested.
    EXPECT_EQ(a.pay(300, "", 1), 300);
    EXPECT_EQ(a.money, 700);
    EXPECT_EQ(host.due, 0);
    EXPECT_EQ(host.moneyRefreshes, 0);
    // Only 647 below the 32-bit limit, so adding 1000 would wrap to a negative purse without the
    // clamp.
    b.money = 2147483000;
    a.money = 5000;
    a.pay(1000, "cash", 2);
    EXPECT_EQ(b.money, std::numeric_limits<int>::max());
    gd.lottery = 2147483000;
    a.pay(1000, "cash", -1);
    EXPECT_EQ(gd.lottery, std::numeric_limits<int>::max());
}

TEST_F(SeatTest, WorthCountsLandsAndStocksInSixtyFourBits) {
    StockSystem& market = seattest::marketOf(2);
    market.stocks[0].price = 1250;  // 12.50 a share
    Char& s = seat(5);
    s.money = 1000;
    s.bank = 2000;
    s.credit = 500;
    s.ownStocks->emplace_back(0, 7, 10.0f);
    // The price is cut to whole units per share before multiplying, 1250 / 100 = 12, so the worth
    // is 84 where the forced sale pays 87.
    EXPECT_EQ(s.getTotalStockProperty(), 84);  // 7 x (1250 / 100)
    bg.getBuildData(2, 1)->upgradeLand(5);     // land 0: 1000
    bg.getBuildData(2, 1)->upgradeLand();      // floor 1: 1100
    EXPECT_EQ(s.getTotalBuildProperty(), 2100);
    // The loan is the only part subtracted, giving 4684; the cash totals below leave it out.
    EXPECT_EQ(s.getTotalProperty(), 1000 + 2000 - 500 + 2100 + 84);
    EXPECT_EQ(s.getTotalCash(), 3000);
    EXPECT_EQ(s.getTotalCashAndStock(), 3084);

    // Sums beyond the 32-bit range clamp instead of wrapping.
    s.money = std::numeric_limits<int>::max();
    s.bank = std::numeric_limits<int>::max();
    EXPECT_EQ(s.getTotalProperty(), std::numeric_limits<int>::max());
    // This total is returned wider than 32 bits, so it keeps the full sum while the property total
    // clamps.
    EXPECT_EQ(s.getTotalCash(), 2LL * std::numeric_limits<int>::max());
    market.stocks[1].price = StockData::kMaxPrice;
    s.ownStocks->emplace_back(1, 3000000, 1.0f);  // 3e6 x 10,000
    EXPECT_EQ(s.getTotalStockProperty(), std::numeric_limits<int>::max());
    s.money = -std::numeric_limits<int>::max();
    s.bank = 0;
    s.credit = std::numeric_limits<int>::max();
    // The huge holding must go first, or its worth would lift the total. What remains is two debts
    // of about 2.1e9 each against 2100 of land, well below the 32-bit minimum.
    s.ownStocks->clear();
    EXPECT_EQ(s.getTotalProperty(), std::numeric_limits<int>::min());
}

TEST_F(SeatTest, TheForcedSaleSellsUntilTheDepositCoversTheNeed) {
    StockSystem& market = seattest::marketOf(2);
    market.stocks[0].price = 1250;
    market.stocks[1].price = StockData::kMaxPrice;
    Char& s = seat(5);
    s.bank = 500;
    s.ownStocks->emplace_back(0, 7, 10.0f);
    EXPECT_TRUE(s.checkGOVSaleStock(400).empty());  // already covered
    // Read before the sale, because sold shares go back into the market's stock.
    const int amount0 = market.stocks[0].amount;
    const auto rows = s.checkGOVSaleStock(600);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].shares, 7);
    EXPECT_EQ(rows[0].proceeds, 87);  // 7 x 1250 / 100, rounded once
    // 587 is still short of the 600 needed: the sale ended because nothing was left to sell, not
    // because the need was met.
    EXPECT_EQ(s.bank, 587);
    EXPECT_EQ(market.stocks[0].amount, amount0 + 7);
    EXPECT_TRUE(s.ownStocks->empty());
    // A sale worth more than the 32-bit range, and a holding of no stock, end the loop.
    s.ownStocks->emplace_back(1, 300000, 1.0f);  // 3e5 x 1e6 / 100 = 3e9
    s.ownStocks->emplace_back(40, 5, 1.0f);
    const auto big = s.checkGOVSaleStock(std::numeric_limits<int>::max());
    EXPECT_TRUE(s.ownStocks->empty());
    // Holding 40 matches no stock, so it is dropped without a row and only stock 1 is reported.
    ASSERT_EQ(big.size(), 1u);
    EXPECT_EQ(big[0].proceeds, std::numeric_limits<int>::max());
    EXPECT_EQ(s.bank, std::numeric_limits<int>::max());
}
