// One stock: the price tick, the daily move with its rounding, hands, bands and bounds, the
// weekly mean and the history, the formatters, the random draws, and the text form with
// damaged records.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "engine/assets/Json.h"
#include "game/data/MAPS_INFO.h"
#include "game/data/Owning.h"
#include "game/data/StockData.h"

using game::StockData;

namespace {

// Pins the drawn fields of a stock, so that the tests can work out a day's move by hand.
class StockDataTest : public datatest::DataTest {
protected:
    // A stock at a fixed price whose bands are far away, so only the rate moves it.
    static StockData at(int price) {
        // The constructor draws a random price, so the four price fields are overwritten together.
        // With a factor of 0.25 the bands nearest to the price are at half and twice its value: a
        // stock at 10000 stays clear of them between 5000 and 20000.
        StockData s(0);
        s.price = s.initPrice = s.high = s.low = price;
        s.limitFactor = 0.25f;
        return s;
    }
};

// A tick applies from its lower limit on: 999 still moves by 1, 1000 already by 5. From 5000000 up
// the tick is 1 again.
TEST_F(StockDataTest, PriceTick) {
    const std::pair<int, int> cases[] = {
        {0, 1},          {999, 1},        {1000, 5},   {4999, 5},    {5000, 10},
        {9999, 10},      {10000, 50},     {49999, 50}, {50000, 100}, {999999, 1000},
        {1000000, 5000}, {4999999, 5000}, {5000000, 1}};
    for (auto [price, tick] : cases) EXPECT_EQ(StockData::calculateBase(price), tick) << price;
}

// Ties go to the even neighbour, so 139.5 and 140.5 both give 140; rounding halves up would turn
// the second into 141.
TEST_F(StockDataTest, RoundsHalvesToEven) {
    const std::pair<double, double> cases[] = {{0.5, 0},     {1.5, 2},     {2.5, 2},
                                               {139.5, 140}, {140.5, 140}, {2.4, 2},
                                               {2.6, 3},     {-0.5, 0},    {-1.5, -2}};
    for (auto [x, want] : cases) EXPECT_EQ(StockData::roundHalfEven(x), want) << x;
}

TEST_F(StockDataTest, LimitMovesAndTheirRounding) {
    StockData up = at(10000);
    up.setRed();
    up.moveOneDay();
    // 10000 x 1.07 = 10700, a multiple of its tick of 50, so nothing is cut off. The high follows
    // the new price.
    EXPECT_EQ(up.price, 10700);
    EXPECT_EQ(up.change, 700);
    EXPECT_EQ(up.priceBase, 50);
    EXPECT_EQ(up.getState(), game::LimitUp);
    EXPECT_EQ(up.high, 10700);

    StockData down = at(150);
    down.setBlack();
    down.moveOneDay();  // 139.5 rounds to the even 140
    EXPECT_EQ(down.price, 140);
    EXPECT_EQ(down.priceBase, 1);
    // The change is taken from the rounded price: 140 - 150 = -10, not the -10.5 of the bare rate.
    EXPECT_EQ(down.change, -10);
    EXPECT_EQ(down.getState(), game::LimitDown);
    EXPECT_EQ(down.low, 140);

    // A new price is cut down to its tick: 1,234.56 x 0.93 = 1,148.1408 rounds to 1,148.14
    // and is cut to 1,145.00 on the tick of 5.00 (500 hundredths).
    StockData cut = at(123456);
    cut.setBlack();
    cut.moveOneDay();
    EXPECT_EQ(cut.priceBase, 500);
    EXPECT_EQ(cut.price, 114500);
}

TEST_F(StockDataTest, BoundsHoldAtBothEnds) {
    StockData low = at(100);
    low.setBlack();
    // 100 x 0.93 = 93 lies under the floor of 100, so the price stays where it is and the log
    // names the bound.
    low.moveOneDay();
    EXPECT_EQ(low.price, 100);
    EXPECT_TRUE(h().log().contains("low bound"));

    StockData high = at(1000000);
    high.setRed();
    high.moveOneDay();
    EXPECT_EQ(high.price, 1000000);
    // The change is measured after the price is held: 1070000 is brought back to 1000000, which
    // leaves 0 and not 70000.
    EXPECT_EQ(high.change, 0);
    EXPECT_TRUE(h().log().contains("high bound"));
}

TEST_F(StockDataTest, RedAndBlackHands) {
    StockData s = at(5000);
    // A positive momentum, so that its loss at the end of the red hand can be seen. Each call of
    // changeRate uses up one of the hand's three days.
    s.SA = 4.0f;
    s.setRed();
    EXPECT_EQ(s.changeRate(), 7.0f);
    EXPECT_EQ(s.changeRate(), 7.0f);
    EXPECT_EQ(s.SA, 4.0f);
    EXPECT_EQ(s.changeRate(), 7.0f);  // the hand ends and drops the positive momentum
    EXPECT_EQ(s.SA, 0.0f);
    EXPECT_EQ(s.strongHand, 0);

    // The red hand has just cleared SA, so it is set again before the black hand is tried.
    s.SA = 4.0f;
    s.setBlack();
    for (int day = 0; day < 3; ++day) EXPECT_EQ(s.changeRate(), -7.0f);
    EXPECT_EQ(s.SA, 4.0f);  // a black hand leaves the momentum alone
    EXPECT_EQ(s.strongHand, 0);

    // Three full market days read as limit up, then the stock moves on its own.
    StockData r = at(5000);
    r.setRed();
    for (int day = 0; day < 3; ++day) {
        // The prices run 5000, 5350, 5720, 6120. On the second day 5724.5 is cut to the tick of
        // 10, a gain of only about 6.9%, yet the state stays at limit up because it reads the rate
        // and not the gain.
        r.moveOneDay();
        EXPECT_EQ(r.getState(), game::LimitUp);
    }
    EXPECT_EQ(r.strongHand, 0);  // the next day moves by the stock's own draw
}

TEST_F(StockDataTest, StateFollowsRateThenChange) {
    StockData s(0);
    // A rate short of the limit leaves the decision to the sign of change: with the rate still at
    // 3, a change of -5 reads as a fall.
    s.rate = 3.0f;
    s.change = 5;
    EXPECT_EQ(s.getState(), game::Rise);
    s.change = -5;
    EXPECT_EQ(s.getState(), game::Fall);
    s.change = 0;
    EXPECT_EQ(s.getState(), game::Unchanged);
    // The change is still 0 here, so limit down can come only from the rate.
    s.rate = -7.0f;
    EXPECT_EQ(s.getState(), game::LimitDown);
}

TEST_F(StockDataTest, SectorDrawsAndMomentumStayBounded) {
    for (int sector = 0; sector <= 4; ++sector) {
        for (float index : {-4.0f, 0.0f, 4.0f}) {
            StockData s(0);
            s.sector = sector;
            // The index is static and shared by all stocks, so it is set anew for each run.
            StockData::marketIndex = index;
            for (int day = 0; day < 2000; ++day) {
                // Calling changeRate without moveOneDay leaves price and bands out of it: only the
                // sector's draw and the momentum are run.
                const float rate = s.changeRate();
                ASSERT_TRUE(std::isfinite(rate));
                ASSERT_GE(rate, -7.0f);
                ASSERT_LE(rate, 7.0f);
                ASSERT_GE(s.SA, -10.0f);
                ASSERT_LE(s.SA, 10.0f);
            }
            if (sector == 0 || sector == 4) {
                EXPECT_EQ(s.SA, 0.0f) << "a sector that does not move";
            }
        }
    }
}

TEST_F(StockDataTest, BandsNudgeTheMomentum) {
    // initPrice 10000 and limitFactor 0.5 put the bands at 5,000 (f b), 20,000 (b / f),
    // 10,000 (2 f b) and 10,000 (b / f / 2). Hands fix the rate, so only a band moves SA.
    struct Case {
        int price;
        bool red;
        float minSA, maxSA;
        bool redrawn;
    };
    // Each hand keeps the price on the same side of its band: 4000 falls to 3720, 25000 rises to
    // 26750, 8000 rises to 8560 and 15000 falls to 13950. The expected band is therefore the same
    // for the old and the new price.
    const Case cases[] = {
        {4000, false, 0.0f, 7.0f, true},     // below f b: SA = u x 7, bands drawn anew
        {25000, true, -7.0f, 0.0f, true},    // above b / f: SA = -(u x 7)
        {8000, true, 0.0f, 1.0f, false},     // below 2 f b: SA rises by u
        {15000, false, -1.0f, 0.0f, false},  // above b / f / 2: SA falls by u
    };
    for (const Case& c : cases) {
        StockData s = at(c.price);
        // This must follow at(), which sets initPrice to the price itself; the bands are measured
        // from initPrice.
        s.initPrice = 10000;
        s.limitFactor = 0.5f;
        // Starting from zero, SA shows the nudge alone. One day does not end the hand, so the red
        // hand's clearing of SA plays no part.
        s.SA = 0.0f;
        c.red ? s.setRed() : s.setBlack();
        s.moveOneDay();
        EXPECT_GE(s.SA, c.minSA) << c.price;
        EXPECT_LE(s.SA, c.maxSA) << c.price;
        if (c.redrawn) {
            EXPECT_GE(s.limitFactor, 0.25f);
            EXPECT_LE(s.limitFactor, 0.75f);
        } else {
            // Only the outer bands draw a new factor. 0.5 is exact in binary, so an untouched
            // factor compares equal.
            EXPECT_EQ(s.limitFactor, 0.5f);
        }
    }
}

TEST_F(StockDataTest, WeekPriceFromTheSixthPriceAndHistoryCap) {
    StockData s = at(5000);
    // A marker value: it must survive the first move, when the history grows from four prices to
    // five.
    s.weekPrice = 1234;
    s.prices = {5000, 5000, 5000, 5000};
    s.setRed();
    s.moveOneDay();  // five prices: the mean is not taken yet
    ASSERT_EQ(s.prices.size(), 5u);
    EXPECT_EQ(s.weekPrice, 1234);
    s.moveOneDay();  // six: the mean of the last five, cut toward zero
    ASSERT_EQ(s.prices.size(), 6u);
    long sum = 0;
    // Index 0 is skipped, as it is older than the last five. The sum is 3 x 5000 + 5350 + 5720 =
    // 26070, which gives a mean of 5214.
    for (std::size_t i = 1; i < 6; ++i) sum += s.prices[i];
    EXPECT_EQ(s.weekPrice, sum / 5);

    StockData full = at(5000);
    full.prices.assign(144, 4000);
    // The oldest price differs from the rest, so its removal shows at the front. A full history of
    // 144 takes the new price at the back and keeps its length.
    full.prices.front() = 3000;
    full.setRed();
    full.moveOneDay();
    ASSERT_EQ(full.prices.size(), 144u);
    EXPECT_EQ(full.prices.front(), 4000);  // the oldest went
    EXPECT_EQ(full.prices.back(), full.price);
}

TEST_F(StockDataTest, Formatters) {
    // Prices and changes are whole hundredths. Only a change carries a plus sign, and zero has no
    // sign at all.
    StockData s(0);
    s.change = 0;
    EXPECT_EQ(s.formattedChange(), "0.00");
    s.change = 1234;
    EXPECT_EQ(s.formattedChange(), "+12.34");
    // The whole part of -5 hundredths is 0, which has no sign of its own, so the minus must be
    // written separately.
    s.change = -5;
    EXPECT_EQ(s.formattedChange(), "-0.05");
    s.change = -123456;
    EXPECT_EQ(s.formattedChange(), "-1,234.56");
    s.price = 2345;
    EXPECT_EQ(s.formattedPrice(), "23.45");
    s.price = 1000000;
    EXPECT_EQ(s.formattedPrice(), "10,000.00");
    s.weekPrice = 100;
    EXPECT_EQ(s.formattedWeekAvg(), "1.00");
    s.high = 123456789;
    EXPECT_EQ(s.formattedHigh(), "1,234,567.89");
    s.low = 7;
    EXPECT_EQ(s.formattedLow(), "0.07");

    // A cost is a float in whole units, not hundredths: 12.5 prints as 12.50. It has no thousands
    // separator, and both zero and infinity print as a bare 0.
    EXPECT_EQ(game::Owning(1, 2, 0.0f).formattedCost(), "0");
    EXPECT_EQ(game::Owning(1, 2, 12.5f).formattedCost(), "12.50");
    EXPECT_EQ(game::Owning(1, 2, 1234.5f).formattedCost(), "1234.50");
    EXPECT_EQ(game::Owning(1, 2, 3.14159f).formattedCost(), "3.14");
    EXPECT_EQ(game::Owning(1, 2, std::numeric_limits<float>::infinity()).formattedCost(), "0");
}

TEST_F(StockDataTest, NewStocks) {
    for (int i = 0; i < 12; ++i) {
        // The fields are random draws, so each stock is built fifty times and checked against
        // ranges.
        for (int n = 0; n < 50; ++n) {
            const StockData s(i);
            EXPECT_GE(s.price, 2000);
            EXPECT_LE(s.price, 26900);
            EXPECT_EQ(s.initPrice, s.price);
            EXPECT_EQ(s.priceBase, StockData::calculateBase(s.price));
            // High and low start at the price cut down to its tick, so they can lie just under it:
            // 2347 with a tick of 5 gives 2345.
            EXPECT_EQ(s.high, s.price - s.price % s.priceBase);
            EXPECT_EQ(s.low, s.high);
            EXPECT_GE(s.amount, 500);
            EXPECT_LT(s.amount, 2500);
            EXPECT_TRUE(s.total == 5000 || s.total == 10000);
            EXPECT_EQ(s.sector, StockData::INIT_SECTOR[static_cast<std::size_t>(i)]);
            EXPECT_GE(s.AC, 0.3f);
            EXPECT_LE(s.AC, 1.3f);
            EXPECT_GE(s.limitFactor, 0.25f);
            EXPECT_LE(s.limitFactor, 0.75f);
            EXPECT_TRUE(s.prices.empty());
            EXPECT_EQ(s.strongHand, 0);
            EXPECT_EQ(s.weekPrice, 0);
        }
    }
    EXPECT_EQ(StockData(3).stockName, "test stock 3");  // no map texts loaded
    // Names are taken by line, counted from 0, so stock 1 gets the second line. Before a map is
    // loaded the name is built from the stock id.
    writeResource("text/StockName_Mini", "Acme\nBolt");
    game::MAPS_INFO::loadFromMapID("Mini");
    EXPECT_EQ(StockData(1).stockName, "Bolt");
}

TEST_F(StockDataTest, DrawsAreFiniteAndInRange) {
    // The normal draw takes ln of (0, 1]: at most sqrt(-2 ln 2^-24), about 5.77.
    const double most = std::sqrt(-2.0 * std::log(1.0 / 16777216.0)) + 1e-9;
    // An infinite result would mean that the logarithm had been given 0. The small allowance in
    // the limit covers rounding in the last digits.
    for (int i = 0; i < 200000; ++i) {
        const double n = StockData::standardNormal();
        ASSERT_TRUE(std::isfinite(n));
        ASSERT_LE(std::fabs(n), most);
        const float u = StockData::drand48();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        // The upper end is excluded here, while drand48 may return exactly 1.
        const int r = StockData::rand();
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 100000000);
    }
    StockData::updateMarket();
    EXPECT_TRUE(std::isfinite(StockData::marketIndex));
}

TEST_F(StockDataTest, TextFormRoundTrip) {
    StockData s(5);
    s.change = -35;
    s.weekPrice = 4321;
    s.strongHand = -2;
    s.prices = {4000, 4100, 4200};
    s.high = 4500;
    s.low = 3900;
    const std::string text = s.ToString();
    const auto json = engine::parseJson(text);
    ASSERT_TRUE(json && json->is_object());
    // Together with the key list below, the count shows that nothing else is saved: rate, SA, AC
    // and the name are not in the text.
    EXPECT_EQ(json->size(), 15u);
    for (const char* key :
         {"stockId", "initPrice", "price", "change", "ownerId", "amount", "total", "high", "low",
          "priceBase", "weekPrice", "strongHand", "sector", "prices", "limitFactor"})
        EXPECT_TRUE(json->contains(key)) << key;

    const auto back = StockData::parse(text);
    ASSERT_TRUE(back);
    // The comparison stops before limitFactor, the one saved value that is not a whole number or a
    // list of them.
    EXPECT_EQ(back->ToString().substr(0, text.find("\"limitFactor\"")),
              text.substr(0, text.find("\"limitFactor\"")));  // every saved whole number
    EXPECT_EQ(back->prices, s.prices);
    // What the text does not hold is made anew: rate and SA start at 0, AC is drawn again and the
    // name is found from the id.
    EXPECT_EQ(back->rate, 0.0f);
    EXPECT_EQ(back->SA, 0.0f);
    EXPECT_GE(back->AC, 0.3f);
    EXPECT_EQ(back->stockName, "test stock 5");

    // Keys in another order and numbers written as text read the same.
    const auto other = StockData::parse(
        R"({"prices":["4000",4100,4200.0],"sector":"1","stockId":"5","price":"4200","initPrice":4000,)"
        R"("change":-35,"ownerId":0,"amount":900,"total":5000,"high":4500,"low":3900,)"
        R"("priceBase":5,"weekPrice":4321,"strongHand":-2,"limitFactor":0.5})");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->stockId, 5);
    EXPECT_EQ(other->price, 4200);
    EXPECT_EQ(other->sector, 1);
    EXPECT_EQ(other->prices, (std::vector<int>{4000, 4100, 4200}));
}

TEST_F(StockDataTest, DamagedRecords) {
    // A fragment without braces, stock id or price, to be joined into the long record at the end
    // of the test.
    const std::string full =
        R"("initPrice":4000,"change":0,"ownerId":0,"amount":900,"total":5000,"high":4500,)"
        R"("low":3900,"priceBase":5,"weekPrice":0,"strongHand":0,"sector":2,"limitFactor":0.5)";
    // Only the stock id and the price are required. A record is refused if either is missing or is
    // not a number, or if the id is outside 0 to 11.
    const char* refused[] = {
        "",
        "not json",
        "[1,2,3]",
        R"({"price":4000})",               // no stock id
        R"({"stockId":12,"price":4000})",  // past the 12 stocks
        R"({"stockId":-1,"price":4000})",
        R"({"stockId":"two","price":4000})",
        R"({"stockId":null,"price":4000})",
        R"({"stockId":3})",  // no price
        R"({"stockId":3,"price":"lots"})",
        R"({"stockId":3,"price":[4000]})",
    };
    for (const char* text : refused) {
        std::string why;
        EXPECT_FALSE(StockData::parse(text, &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
    // Leading spaces are valid JSON and the record behind them is complete, so it is the length
    // alone that gets this text refused.
    EXPECT_FALSE(StockData::parse(std::string(70000, ' ') + R"({"stockId":1,"price":4000})"));

    // Everything else is put back in range or given its default.
    const auto clamped = StockData::parse(
        R"({"stockId":4,"price":50,"initPrice":0,"high":99999999,"low":-3,"strongHand":99,)"
        R"("sector":9,"total":-5,"amount":-1,"priceBase":0,"weekPrice":-8,)"
        R"("prices":[1,"x",{},2000000,5000]})");
    ASSERT_TRUE(clamped);
    // Prices are held between 100 and 1000000: 50 and 0 rise to the floor, while a high of
    // 99999999 comes down to the ceiling.
    EXPECT_EQ(clamped->price, 100);
    EXPECT_EQ(clamped->initPrice, 100);
    EXPECT_EQ(clamped->high, 1000000);
    EXPECT_EQ(clamped->low, 100);
    EXPECT_EQ(clamped->strongHand, 3);
    // A sector of 9 is not moved to the nearest valid one but replaced by the starting sector of
    // stock 4.
    EXPECT_EQ(clamped->sector, StockData::INIT_SECTOR[4]);
    EXPECT_EQ(clamped->total, 0);
    EXPECT_EQ(clamped->amount, 0);
    EXPECT_EQ(clamped->priceBase, 1);
    EXPECT_EQ(clamped->weekPrice, 0);
    // Entries that are not numbers are dropped, and the rest are held to the price bounds: 1
    // becomes 100 and 2000000 becomes 1000000, in their old order.
    EXPECT_EQ(clamped->prices, (std::vector<int>{100, 1000000, 5000}));

    const auto bare = StockData::parse(R"({"stockId":2,"price":"123456"})");
    ASSERT_TRUE(bare);
    // Missing price fields follow the price, and the tick is worked out from it: 123456 gives 500.
    // Total and sector have defaults of their own.
    EXPECT_EQ(bare->initPrice, 123456);
    EXPECT_EQ(bare->high, 123456);
    EXPECT_EQ(bare->priceBase, 500);
    EXPECT_EQ(bare->total, 5000);
    EXPECT_EQ(bare->sector, StockData::INIT_SECTOR[2]);
    EXPECT_TRUE(bare->prices.empty());

    std::string longHistory = R"({"stockId":1,"price":4000,"prices":[)";
    for (int i = 0; i < 200; ++i) longHistory += (i ? "," : "") + std::to_string(1000 + i);
    longHistory += "]," + full + "}";
    const auto trimmed = StockData::parse(longHistory);
    ASSERT_TRUE(trimmed);
    ASSERT_EQ(trimmed->prices.size(), 144u);
    // Of the 200 prices from 1000 to 1199 the newest 144 stay. The first 56 go, so the history
    // begins at 1056.
    EXPECT_EQ(trimmed->prices.front(), 1056);
    EXPECT_EQ(trimmed->prices.back(), 1199);
}

}  // namespace
