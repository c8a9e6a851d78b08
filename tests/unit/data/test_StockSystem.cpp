// The market: a new market from the map's stock names, a seeded run over many days, the
// record in the save slot and what happens to a missing or damaged one, and the investors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "game/data/GameData.h"
#include "game/data/MAPS_INFO.h"
#include "game/data/StockSystem.h"

using game::InvestorData;
using game::Owning;
using game::StockData;
using game::StockSystem;

namespace {

class StockSystemTest : public datatest::DataTest {
protected:
    void loadNames(const std::string& lines) {
        writeResource("text/StockName_Mini", lines);
        game::MAPS_INFO::loadFromMapID("Mini");
    }
    void loadFourNames() { loadNames("Acme\nBolt\nCog\nDyne"); }
};

TEST_F(StockSystemTest, NewMarketHasOneStockPerNameAndTwoDays) {
    loadFourNames();
    StockSystem& m = StockSystem::generateWithMapId(7);
    EXPECT_EQ(StockSystem::staticSystem.get(), &m);
    EXPECT_EQ(StockData::map, 7);
    EXPECT_EQ(m._STOCK_NUM_, 4);
    ASSERT_EQ(m.stocks.size(), 4u);
    EXPECT_EQ(m.dayFromBegin, 2);
    for (int i = 0; i < 4; ++i) {
        const StockData& s = m.stocks[static_cast<std::size_t>(i)];
        EXPECT_EQ(s.stockId, i);
        EXPECT_EQ(s.prices.size(), 2u);
    }
    EXPECT_EQ(m.stocks[2].stockName, "Cog");
    EXPECT_EQ(m.getStock(3), &m.stocks[3]);
    EXPECT_EQ(m.getStock(4), nullptr);
    EXPECT_EQ(m.getStock(-1), nullptr);
}

TEST_F(StockSystemTest, AtMostTwelveStocks) {
    std::string lines;
    for (int i = 0; i < 15; ++i) lines += "Name" + std::to_string(i) + (i < 14 ? "\n" : "");
    loadNames(lines);
    EXPECT_EQ(StockSystem::generateWithMapId(0).stocks.size(), 12u);
    EXPECT_TRUE(h().log().contains("takes the first 12"));
}

// Many market days from a seeded runtime: every price stays within the bounds and on its
// tick, a day's move is within the limit, high and low bracket every price, the weekly
// mean follows the last five prices and the history keeps the newest 144.
TEST_F(StockSystemTest, SeededRunOverManyDays) {
    loadNames("A\nB\nC\nD\nE\nF\nG\nH\nI\nJ\nK\nL");
    StockSystem& m = StockSystem::generateWithMapId(0);
    // Hands at random times drive stocks to the bounds now and then.
    std::vector<int> highest(m.stocks.size(), 0), lowest(m.stocks.size(), StockData::kMaxPrice);
    for (std::size_t i = 0; i < m.stocks.size(); ++i) {
        for (int p : m.stocks[i].prices) {
            highest[i] = std::max(highest[i], p);
            lowest[i] = std::min(lowest[i], p);
        }
    }
    bool reachedFloor = false, reachedCeiling = false;
    for (int day = 0; day < 3000; ++day) {
        // For the first 400 days stock 0 is held down and stock 1 up, into the bounds.
        if (day < 400 && m.stocks[0].strongHand == 0) m.stocks[0].setBlack();
        if (day < 400 && m.stocks[1].strongHand == 0) m.stocks[1].setRed();
        if (day % 97 == 0) m.stocks[static_cast<std::size_t>(2 + day % 10)].setRed();
        if (day % 89 == 0) m.stocks[static_cast<std::size_t>(2 + (day + 5) % 10)].setBlack();
        std::vector<int> before;
        for (const StockData& s : m.stocks) before.push_back(s.price);
        m.iterate();
        ASSERT_TRUE(std::isfinite(StockData::marketIndex));
        for (std::size_t i = 0; i < m.stocks.size(); ++i) {
            const StockData& s = m.stocks[i];
            ASSERT_GE(s.price, StockData::kMinPrice);
            ASSERT_LE(s.price, StockData::kMaxPrice);
            ASSERT_EQ(s.price % StockData::calculateBase(s.price), 0) << s.price;
            ASSERT_GE(s.rate, -7.0f);
            ASSERT_LE(s.rate, 7.0f);
            ASSERT_EQ(s.change, s.price - before[i]);
            // The move is the rate rounded and cut to the tick, or pushed up to the floor.
            const double limit = before[i] * 0.07 + StockData::calculateBase(before[i] * 2) + 1;
            ASSERT_TRUE(std::abs(s.change) <= limit || s.price == StockData::kMinPrice)
                << s.price << " from " << before[i];
            ASSERT_LE(s.prices.size(), 144u);
            ASSERT_EQ(s.prices.back(), s.price);
            reachedFloor = reachedFloor || s.price == StockData::kMinPrice;
            reachedCeiling = reachedCeiling || s.price == StockData::kMaxPrice;
            ASSERT_LE(s.amount, s.total);
            ASSERT_GE(s.amount, 0);
            highest[i] = std::max(highest[i], s.price);
            lowest[i] = std::min(lowest[i], s.price);
            ASSERT_GE(s.high, highest[i]);
            ASSERT_LE(s.low, lowest[i]);
            const auto n = s.prices.size();
            if (n >= 6) {
                long sum = 0;
                for (std::size_t k = n - 5; k < n; ++k) sum += s.prices[k];
                ASSERT_EQ(s.weekPrice, sum / 5);
            }
        }
    }
    EXPECT_TRUE(reachedFloor);
    EXPECT_TRUE(reachedCeiling);
    EXPECT_TRUE(h().log().contains("low bound"));
    EXPECT_TRUE(h().log().contains("high bound"));
    EXPECT_EQ(m.dayFromBegin, 3002);
    for (const StockData& s : m.stocks) EXPECT_EQ(s.prices.size(), 144u);
}

TEST_F(StockSystemTest, SameSeedSameMarket) {
    loadFourNames();
    auto run = [&] {
        h().rt().random().reseed(42);
        StockSystem& m = StockSystem::generateWithMapId(0);
        for (int i = 0; i < 50; ++i) m.iterate();
        return m.recordText();
    };
    const std::string first = run();
    EXPECT_EQ(run(), first);
    h().rt().random().reseed(43);
    StockSystem& other = StockSystem::generateWithMapId(0);
    for (int i = 0; i < 50; ++i) other.iterate();
    EXPECT_NE(other.recordText(), first);
}

TEST_F(StockSystemTest, SaveAndLoadRoundTrip) {
    loadFourNames();
    StockSystem& m = StockSystem::generateWithMapId(0);
    for (int i = 0; i < 10; ++i) m.iterate();
    m.stocks[1].setRed();
    m.iterate();
    m.stocks[2].setBlack();
    m.setInvestorAry({InvestorData(3, 100, nullptr)});
    const std::string saved = m.recordText();
    StockSystem::saveSystem(2);  // the load below replaces the market `m` refers to
    EXPECT_EQ(plain().getString("system[2]"), saved);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '|'), 3);

    StockSystem& back = StockSystem::loadSystem(2);
    ASSERT_EQ(back.stocks.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const StockData& a = back.stocks[i];
        EXPECT_EQ(a.stockId, static_cast<int>(i));
        EXPECT_EQ(a.rate, 0.0f);  // a loaded stock never reads as limit up or down
        EXPECT_NE(a.getState(), game::LimitUp);
        EXPECT_EQ(a.SA, 0.0f);
    }
    // Every saved field but the unused limitFactor comes back.
    auto withoutFactors = [](std::string text) {
        std::string out;
        std::size_t pos = 0;
        while (true) {
            const std::size_t k = text.find("\"limitFactor\":", pos);
            if (k == std::string::npos) return out + text.substr(pos);
            out += text.substr(pos, k - pos);
            pos = text.find('}', k);
        }
    };
    EXPECT_EQ(withoutFactors(back.recordText()), withoutFactors(saved));
    EXPECT_EQ(back.stocks[2].strongHand, -3);
    EXPECT_EQ(back.stocks[1].strongHand, 2);
    EXPECT_TRUE(back.investors.empty());
    EXPECT_EQ(back.me, nullptr);
    EXPECT_EQ(back.dayFromBegin, 0);
    EXPECT_EQ(back._STOCK_NUM_, 0);
    EXPECT_EQ(back.stocks[0].stockName, "Acme");
}

TEST_F(StockSystemTest, WithoutAMarket) {
    StockSystem::saveSystem(0);
    EXPECT_EQ(h().log().count("StockSystem ERROR: empty system"), 1u);
    EXPECT_FALSE(plain().hasKey("system[0]"));

    loadFourNames();
    StockSystem& m = StockSystem::sharedSystem();
    EXPECT_EQ(h().log().count("StockSystem ERROR: please generate or load system first!"), 1u);
    EXPECT_EQ(m.stocks.size(), 4u);
    EXPECT_EQ(StockData::map, 0);
    EXPECT_EQ(&StockSystem::sharedSystem(), &m);
}

// A slot without a record, or with one that cannot be read whole, gets a fresh market for
// the map's current names; the error is logged and nothing is half-read.
TEST_F(StockSystemTest, MissingOrDamagedRecordsGiveAFreshMarket) {
    loadFourNames();
    StockSystem& fresh = StockSystem::loadSystem(3);
    EXPECT_EQ(fresh.stocks.size(), 4u);
    EXPECT_EQ(fresh.dayFromBegin, 2);
    EXPECT_TRUE(h().log().contains("slot 3 has no market record"));

    StockSystem::generateWithMapId(0);
    const std::string good = StockSystem::staticSystem->stocks[0].ToString();
    const std::string one = StockSystem::staticSystem->stocks[1].ToString();
    std::string thirteen = good;
    for (int i = 1; i < 13; ++i) {
        std::string s = good;
        s.replace(s.find("\"stockId\":0"), 11, "\"stockId\":" + std::to_string(i % 12));
        thirteen += "|" + s;
    }
    const std::string damaged[] = {
        "garbage",
        good + "|",                 // an empty part
        good + "|" + good,          // the id 0 twice
        one,                        // ids must start at 0
        good + "|{\"stockId\":1}",  // a stock without a price
        thirteen,                   // more than 12 stocks
        std::string(StockSystem::kMaxRecordBytes + 1, 'x'),
    };
    for (const std::string& text : damaged) {
        plain().setString("system[1]", text);
        h().log().clear();
        StockSystem& m = StockSystem::loadSystem(1);
        EXPECT_TRUE(h().log().contains("market record of slot 1 is refused")) << text.substr(0, 40);
        EXPECT_EQ(m.stocks.size(), 4u);
        EXPECT_EQ(m.dayFromBegin, 2);  // a new market, not a partly read one
    }

    // A market of no stocks is saved as no text and read back as such.
    plain().setString("system[1]", "");
    EXPECT_TRUE(StockSystem::loadSystem(1).stocks.empty());
}

TEST_F(StockSystemTest, InvestorsAndOwners) {
    loadFourNames();
    StockSystem& m = StockSystem::generateWithMapId(0);
    auto seatA = std::make_shared<game::OwningList>(game::OwningList{Owning(2, 10, 30.0f)});
    auto seatB = std::make_shared<game::OwningList>(
        game::OwningList{Owning(2, 10, 25.0f), Owning(1, 4, 9.0f)});
    auto seatC = std::make_shared<game::OwningList>();

    game::GameData gd;
    gd.whosTurn = 1;
    m.setInvestorAry(
        {InvestorData(5, 1000, seatA), InvestorData(8, 2000, seatB), InvestorData(9, 0, seatC)});
    ASSERT_NE(m.me, nullptr);
    EXPECT_EQ(m.me->playerId, 8);

    EXPECT_EQ(m.getOwnerWithStockId(2), 5);  // a tie goes to the first
    EXPECT_EQ(m.getOwnerWithStockId(1), 8);
    EXPECT_EQ(m.getOwnerWithStockId(0), -1);
    EXPECT_EQ(m.getOwnerWithStockId(99), -1);

    // The account and the seat share one holding list.
    m.investors[2].owningStocks->push_back(Owning(0, 30, 12.0f));
    EXPECT_EQ(seatC->size(), 1u);
    EXPECT_EQ(m.getOwnerWithStockId(0), 9);
    (*seatA)[0].ownedNum = 11;
    EXPECT_EQ(m.getOwnerWithStockId(2), 5);
    EXPECT_EQ(m.investors[0].getOwnedNumWithStockId(2), 11);
    EXPECT_EQ(m.investors[0].getOwningWithStockId(3), nullptr);
    EXPECT_EQ(m.investors[1].getOwnedNumWithStockId(3), 0);

    gd.whosTurn = 7;  // no such seat
    m.setInvestorData({InvestorData(5, 1000, seatA)});
    EXPECT_EQ(m.me, nullptr);
}

TEST_F(StockSystemTest, InvestorWithoutGameRecordHasNoTurn) {
    loadFourNames();
    StockSystem& m = StockSystem::generateWithMapId(0);
    m.setInvestorAry({InvestorData(5, 1000, nullptr)});
    EXPECT_EQ(m.me, nullptr);
    ASSERT_NE(m.investors[0].owningStocks, nullptr);
    EXPECT_TRUE(m.investors[0].owningStocks->empty());
}

TEST_F(StockSystemTest, RandomTestSetUp) {
    loadFourNames();
    StockSystem m;
    m.initWithRandomData();
    ASSERT_EQ(m.investors.size(), 4u);
    for (const InvestorData& inv : m.investors) {
        EXPECT_GE(inv.playerId, 1);
        EXPECT_LE(inv.playerId, 11);
        EXPECT_EQ(inv.deposit, 50000);
        for (const Owning& o : *inv.owningStocks) {
            EXPECT_GE(o.stockId, 1);
            EXPECT_LE(o.stockId, 10);
            EXPECT_GE(o.ownedNum, 0);
            EXPECT_LE(o.ownedNum, 49);
            EXPECT_GE(o.averageCost, 20.0f);
            EXPECT_LE(o.averageCost, 249.0f);
        }
    }
    EXPECT_EQ(m.stocks.size(), 4u);
    EXPECT_EQ(m.dayFromBegin, 2);
}

TEST(StockSystemStatics, RuntimeTeardownDropsTheMarket) {
    {
        test::Harness h;
        StockSystem::generateWithMapId(5);
        StockData::marketIndex = 2.5f;
        ASSERT_TRUE(StockSystem::staticSystem);
    }
    EXPECT_FALSE(StockSystem::staticSystem);
    EXPECT_EQ(StockData::map, 0);
    EXPECT_EQ(StockData::marketIndex, 0.0f);
}

}  // namespace
