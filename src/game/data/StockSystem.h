#pragma once
// The stock market of the running game: one stock per stock name of the map (at most 12),
// the investors (one per seat, in turn order) and the market days moved. The static
// `staticSystem` holds the one market; each runtime teardown drops it.
//
// The market is written under the plain key "system[" + slot + "]" as the stocks' text
// forms in id order joined by "|". The record may have been edited or come from the server:
// a record that cannot be read (not text of stocks, more than 12 of them, ids not 0, 1, 2 ...
// in order, or a stock that StockData::parse refuses) is refused whole, and a slot without
// a usable record gets a fresh market for the map's current stock names, with an error line
// in the log; a load never half-reads a market and never fails.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/InvestorData.h"
#include "game/data/StockData.h"

namespace game {

class StockSystem {
public:
    StockSystem() = default;
    StockSystem(const StockSystem&) = delete;  // `me` points into `investors`
    StockSystem& operator=(const StockSystem&) = delete;

    static constexpr std::size_t kMaxRecordBytes = 256 * 1024;  // 12 full stocks are ~20 KB

    static std::unique_ptr<StockSystem> staticSystem;  // the market of the running game

    // A new market for a new game as staticSystem: StockData::map = mapId, one stock per
    // line of the map's stock-name list (at most 12), then two market days.
    static StockSystem& generateWithMapId(int mapId);
    // A new market as staticSystem read from the slot's record; a fresh market (logged)
    // when the slot has none or it is refused. No investors, dayFromBegin and _STOCK_NUM_ 0.
    static StockSystem& loadSystem(int slot);
    // Writes the market to the slot's record; without one it logs
    // "StockSystem ERROR: empty system".
    static void saveSystem(int slot);
    // The market; without one it logs "StockSystem ERROR: please generate or load system
    // first!" and generates one for map 0.
    static StockSystem& sharedSystem();
    static void end() {}                     // nothing to do
    static std::string recordKey(int slot);  // "system[" + slot + "]"
    // The stocks of a record, or nothing (with the reason) when it is refused.
    static std::optional<std::vector<StockData>> parseRecord(std::string_view text,
                                                             std::string* error = nullptr);

    // One market day: dayFromBegin + 1, a new marketIndex, then every stock in id order.
    void iterate();
    StockData* getStock(int stockId);  // stocks[stockId], or null outside the list
    // Takes the list as the investors; me = the entry at the game record's whosTurn (null
    // when there is no record or no such entry).
    void setInvestorAry(std::vector<InvestorData> list);
    void setInvestorData(std::vector<InvestorData> list) { setInvestorAry(std::move(list)); }
    // The character id of the investor with the most shares of the stock (the first on a
    // tie), or -1 when nobody holds any.
    int getOwnerWithStockId(int stockId) const;
    // A test set-up: stocks for the current names, four random investors, two market days.
    void initWithRandomData();
    std::string recordText() const;  // the stocks' text forms joined by "|"

    std::vector<StockData> stocks;        // index = stock id
    std::vector<InvestorData> investors;  // one per seat, in turn order
    InvestorData* me = nullptr;           // the investor of the seat whose turn it is
    int dayFromBegin = 0;                 // market days since the market was made
    int _STOCK_NUM_ = 0;                  // stocks of a new market

private:
    void makeStocks();  // _STOCK_NUM_ and the new stocks from the current names
};

}  // namespace game
