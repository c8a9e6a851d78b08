/*
 * Makes, loads, saves and moves the one market that staticSystem owns. A market is either
 * generated, when stocks are made from the map's names and moved two days, or read from a slot's
 * record, when the parsed stocks are taken as they stand. A missing or refused record leads back
 * to generation, so both ways end with a usable market. Generating or loading replaces the object,
 * so references, stock pointers and `me` taken from the earlier market are no longer valid.
 */
#include "game/data/StockSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/MAPS_INFO.h"

namespace game {

std::unique_ptr<StockSystem> StockSystem::staticSystem;

namespace {

// The lambda runs once during static initialisation, for its side effect alone. It registers the
// reset that drops the market, so one runtime's stocks don't carry over into the next.
[[maybe_unused]] const bool kResetRegistered = [] {
    engine::Runtime::registerStaticReset("game.StockSystem",
                                         [] { StockSystem::staticSystem.reset(); });
    return true;
}();

}  // namespace

std::string StockSystem::recordKey(int slot) {
    return "system[" + std::to_string(slot) + "]";
}

void StockSystem::makeStocks() {
    const std::vector<std::string>* names = MAPS_INFO::STOCK_NAME();
    const std::size_t lines = names != nullptr ? names->size() : 0;
    if (lines > static_cast<std::size_t>(StockData::STOCK_NUM))
        engine::logWarning("StockSystem: the map names " + std::to_string(lines) +
                           " stocks; the market takes the first 12");
    // Caps the count so that ids stay within 0 to 11, the range of StockData::INIT_SECTOR. With 15
    // names, 12 stocks are made; with no list, lines is 0 and the market is empty.
    _STOCK_NUM_ = static_cast<int>(std::min<std::size_t>(lines, StockData::STOCK_NUM));
    stocks.clear();
    stocks.reserve(static_cast<std::size_t>(_STOCK_NUM_));
    // The loop index becomes the stock id, which keeps stocks[id] the stock with that id, as
    // getStock and parseRecord rely on.
    for (int i = 0; i < _STOCK_NUM_; ++i) stocks.emplace_back(i);
}

StockSystem& StockSystem::generateWithMapId(int mapId) {
    StockData::setMapId(mapId);
    staticSystem = std::make_unique<StockSystem>();
    // The stocks must exist before iterate, which moves only what is in the list. The two calls
    // leave dayFromBegin at 2.
    staticSystem->makeStocks();
    // A new game starts with two daily prices.
    staticSystem->iterate();
    staticSystem->iterate();
    return *staticSystem;
}

std::optional<std::vector<StockData>> StockSystem::parseRecord(std::string_view text,
                                                               std::string* error) {
    auto refuse = [&](const std::string& why) -> std::optional<std::vector<StockData>> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (text.size() > kMaxRecordBytes)
        return refuse("a record of " + std::to_string(text.size()) + " bytes");
    std::vector<StockData> stocks;
    if (text.empty()) return stocks;  // a market of no stocks is written as no text
    std::size_t start = 0;
    // Cuts the text at each bar; a bar can't occur inside a stock, whose text form has only fixed
    // keys and numbers. In "a|b" the first part is "a" with bar at 1, then start becomes 2 and the
    // rest, "b", ends the loop. A bar at the very end leaves an empty last part, which parse
    // refuses for want of a stockId.
    while (true) {
        const std::size_t bar = text.find('|', start);
        const std::string_view part = text.substr(
            start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        // Checked before parsing, so a thirteenth part ends the work however many more follow.
        if (stocks.size() == static_cast<std::size_t>(StockData::STOCK_NUM))
            return refuse("more than 12 stocks");
        std::string why;
        std::optional<StockData> s = StockData::parse(part, &why);
        if (!s) return refuse("stock " + std::to_string(stocks.size()) + ": " + why);
        // The size of the list is the id expected next, so a gap, a repeat or a swapped pair is
        // refused here.
        if (s->stockId != static_cast<int>(stocks.size()))
            return refuse("stock " + std::to_string(stocks.size()) + " has the id " +
                          std::to_string(s->stockId));
        stocks.push_back(std::move(*s));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return stocks;
}

StockSystem& StockSystem::loadSystem(int slot) {
    const std::string key = recordKey(slot);
    engine::PrefStore* plain = GameStores::plain();
    std::optional<std::vector<StockData>> stocks;
    if (plain == nullptr || !plain->hasKey(key)) {
        engine::logError("StockSystem ERROR: slot " + std::to_string(slot) +
                         " has no market record; a new market is made");
    } else {
        std::string why;
        stocks = parseRecord(plain->getString(key), &why);
        if (!stocks)
            engine::logError("StockSystem ERROR: the market record of slot " +
                             std::to_string(slot) + " is refused (" + why +
                             "); a new market is made");
    }
    // The parse result is complete before staticSystem is touched, so a refused record can't leave
    // a partly filled market. The fallback reuses the map id already set and takes new random
    // draws.
    if (!stocks) return generateWithMapId(StockData::map);
    staticSystem = std::make_unique<StockSystem>();
    staticSystem->stocks = std::move(*stocks);
    return *staticSystem;
}

std::string StockSystem::recordText() const {
    std::string text;
    for (std::size_t i = 0; i < stocks.size(); ++i) {
        if (i > 0) text += '|';
        text += stocks[i].ToString();
    }
    return text;
}

void StockSystem::saveSystem(int slot) {
    if (!staticSystem) {
        engine::logInfo("StockSystem ERROR: empty system");
        return;
    }
    // With no plain store, nothing is written and nothing is logged.
    if (engine::PrefStore* plain = GameStores::plain())
        plain->setString(recordKey(slot), staticSystem->recordText());
}

StockSystem& StockSystem::sharedSystem() {
    if (!staticSystem) {
        engine::logInfo("StockSystem ERROR: please generate or load system first!");
        generateWithMapId(0);
    }
    return *staticSystem;
}

void StockSystem::iterate() {
    ++dayFromBegin;
    // The market factor is drawn once and before the loop, because each stock's move that day uses
    // the same marketIndex.
    StockData::updateMarket();
    for (StockData& s : stocks) s.moveOneDay();
}

StockData* StockSystem::getStock(int stockId) {
    if (stockId < 0 || stockId >= static_cast<int>(stocks.size())) {
        engine::logInfo("StockSystem: no stock " + std::to_string(stockId));
        return nullptr;
    }
    return &stocks[static_cast<std::size_t>(stockId)];
}

void StockSystem::setInvestorAry(std::vector<InvestorData> list) {
    investors = std::move(list);
    // Cleared first, since the old pointer aimed into the replaced list. It stays null unless
    // whosTurn is a valid index of the new one.
    me = nullptr;
    const GameData* gd = GameData::current();
    if (gd != nullptr && gd->whosTurn >= 0 && gd->whosTurn < static_cast<int>(investors.size()))
        me = &investors[static_cast<std::size_t>(gd->whosTurn)];
}

int StockSystem::getOwnerWithStockId(int stockId) const {
    int owner = -1;
    int most = 0;
    for (const InvestorData& inv : investors) {
        const int n = inv.getOwnedNumWithStockId(stockId);
        // The strict comparison keeps the earlier investor on a tie and ignores holdings of 0.
        // Holdings of 300, 500 and 500 give the second investor.
        if (n > most) {
            most = n;
            owner = inv.playerId;
        }
    }
    return owner;
}

void StockSystem::initWithRandomData() {
    std::vector<InvestorData> list;
    for (int i = 0; i < 4; ++i) {
        InvestorData inv = InvestorData::makeTestInvestor();
        for (int h = 0; h < 3; ++h) inv.owningStocks->push_back(Owning::makeTestOwning());
        list.push_back(std::move(inv));
    }
    setInvestorAry(std::move(list));
    makeStocks();
    iterate();
    iterate();
}

}  // namespace game
