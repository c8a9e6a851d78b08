// Fuzz target of the market record readers: the input is read both as one stock's text
// form and as a whole market record. An accepted stock holds every value in its range
// whatever the text said, writes a text form that reads back to the same saved values, and
// stays in range over a few market days; an accepted record has at most 12 stocks with ids
// 0, 1, 2 ... in order and reads back from its own text. Each input gets a fresh runtime,
// so the draws are those of a seeded game.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "engine/core/Runtime.h"
#include "game/data/StockData.h"
#include "game/data/StockSystem.h"

namespace {

using game::StockData;

using fuzz::check;

bool priceInRange(int p) {
    return p >= StockData::kMinPrice && p <= StockData::kMaxPrice;
}

void checkRanges(const StockData& s) {
    check(s.stockId >= 0 && s.stockId < StockData::STOCK_NUM);
    check(priceInRange(s.price) && priceInRange(s.initPrice) && priceInRange(s.high) &&
          priceInRange(s.low));
    check(s.change >= -StockData::kMaxPrice && s.change <= StockData::kMaxPrice);
    check(s.total >= 0 && s.amount >= 0 && s.priceBase >= 1 && s.priceBase <= StockData::kMaxPrice);
    check(s.weekPrice >= 0 && s.weekPrice <= StockData::kMaxPrice);
    check(s.strongHand >= -StockData::kHandDays && s.strongHand <= StockData::kHandDays);
    check(s.sector >= 1 && s.sector <= 3);
    check(s.prices.size() <= static_cast<std::size_t>(StockData::REC_HISTORY));
    for (int p : s.prices) check(priceInRange(p));
    check(s.limitFactor >= 0.25f && s.limitFactor <= 0.75f && s.AC >= 0.3f && s.AC <= 1.3f);
}

bool sameSaved(const StockData& a, const StockData& b) {
    return a.stockId == b.stockId && a.initPrice == b.initPrice && a.price == b.price &&
           a.change == b.change && a.ownerId == b.ownerId && a.amount == b.amount &&
           a.total == b.total && a.high == b.high && a.low == b.low && a.priceBase == b.priceBase &&
           a.weekPrice == b.weekPrice && a.strongHand == b.strongHand && a.sector == b.sector &&
           a.prices == b.prices;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();  // bound hits log
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Runtime rt;

    std::string error;
    if (auto stock = StockData::parse(text, &error)) {
        checkRanges(*stock);
        const std::string form = stock->ToString();
        const auto back = StockData::parse(form, &error);
        check(back.has_value() && sameSaved(*back, *stock));
        for (int day = 0; day < 4; ++day) {
            StockData::updateMarket();
            stock->moveOneDay();
            check(priceInRange(stock->price) && stock->priceBase >= 1 &&
                  stock->prices.size() <= static_cast<std::size_t>(StockData::REC_HISTORY));
        }
    } else {
        check(!error.empty());
    }

    error.clear();
    auto stocks = game::StockSystem::parseRecord(text, &error);
    if (!stocks) {
        check(!error.empty());
        return 0;
    }
    check(stocks->size() <= static_cast<std::size_t>(StockData::STOCK_NUM));
    for (std::size_t i = 0; i < stocks->size(); ++i) {
        checkRanges((*stocks)[i]);
        check((*stocks)[i].stockId == static_cast<int>(i));
    }
    game::StockSystem market;
    market.stocks = *stocks;
    const auto again = game::StockSystem::parseRecord(market.recordText(), &error);
    check(again.has_value() && again->size() == stocks->size());
    for (std::size_t i = 0; i < stocks->size(); ++i) check(sameSaved((*again)[i], (*stocks)[i]));
    return 0;
}
