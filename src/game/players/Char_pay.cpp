// The payment rule, the worth figures and the government's forced stock sale. Money is
// summed in 64 bits and clamped to the 32-bit range where a 32-bit figure is stored.
//
// A payment conserves money: what the receiver gets is what left the payer, plus, under
// the default rule only, the debt the payer takes on (its cash goes negative), capped by
// what the payer was worth. Under "cash" or "bank" the receiver gets exactly what that
// purse gave. A share is never negative, and a negative amount moves nothing.

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "game/board/BackGroundView.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/StockSystem.h"
#include "game/players/Char.h"
#include "game/players/SeatHost.h"

namespace game {

namespace {

int clamp32(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

int Char::pay(int amount, const std::string& way, int toCharid) {
    if (host) host->setPayMoney(0);
    if (toCharid == _id) return amount;
    if (amount < 0) {
        engine::logWarning("seat " + stringValue() + ": a payment of " + std::to_string(amount) +
                           " refused");
        return 0;
    }
    // What the payer can answer for: cash, deposit, lands and stocks before paying.
    const std::int64_t cover =
        static_cast<std::int64_t>(getTotalProperty()) + static_cast<std::int64_t>(credit);
    const std::int64_t share = std::clamp<std::int64_t>(cover, 0, amount);

    if (money < 0 && bank >= 1) {
        money = Game::plusInt(money, bank);
        bank = 0;
    }

    int paid = 0;
    std::int64_t received = 0;
    if (way.empty()) {
        if (amount >= 1) {
            const int fromCash = std::min(std::max(money, 0), amount);
            money -= fromCash;
            const int missing = amount - fromCash;
            const int fromBank = std::min(std::max(bank, 0), missing);
            bank -= fromBank;
            const int debt = missing - fromBank;
            money = clamp32(static_cast<std::int64_t>(money) - debt);
            paid = fromCash + fromBank;
        }
        received = share;
    } else if (way == "cash") {
        paid = std::min(std::max(money, 0), amount);
        money -= paid;
        received = paid;
    } else if (way == "bank") {
        paid = std::min(std::max(bank, 0), amount);
        bank -= paid;
        received = paid;
    } else {
        engine::logWarning("seat " + stringValue() + ": payment by unknown purse \"" + way + "\"");
    }

    const int give = clamp32(received);
    if (toCharid == -1) {
        if (GameData* gd = GameData::current())
            gd->lottery = std::max(Game::plusInt(gd->lottery, give), 0);
    } else if (toCharid != -2) {
        Char* to = host ? host->getIdChar(toCharid) : nullptr;
        if (to)
            to->money = Game::plusInt(to->money, give);
        else
            engine::logWarning("seat " + stringValue() + ": payment to missing seat " +
                               std::to_string(toCharid));
    }
    if (host) host->updateCharNumberInfoImage();
    return paid;
}

int Char::getTotalProperty() const {
    const std::int64_t sum = static_cast<std::int64_t>(money) + bank - credit +
                             getTotalBuildProperty() + getTotalStockProperty();
    return clamp32(sum);
}

int Char::getTotalBuildProperty() const {
    const BackGroundView* board = boardView();
    if (!board) return 0;
    std::int64_t sum = 0;
    for (const BuildData* land : board->searchLandsForOwner(_id)) sum += land->getTotalWorth();
    return clamp32(sum);
}

int Char::getTotalStockProperty() const {
    if (!ownStocks || ownStocks->empty()) return 0;
    StockSystem& market = StockSystem::sharedSystem();
    std::int64_t sum = 0;
    for (const Owning& o : *ownStocks) {
        const StockData* s = market.getStock(o.stockId);
        if (!s) continue;
        sum += static_cast<std::int64_t>(o.ownedNum) * (s->price / 100);
    }
    return clamp32(sum);
}

std::int64_t Char::getTotalCash() const {
    return static_cast<std::int64_t>(money) + bank;
}

std::int64_t Char::getTotalCashAndStock() const {
    return getTotalCash() + getTotalStockProperty();
}

std::vector<GovSaleRow> Char::checkGOVSaleStock(int need) {
    std::vector<GovSaleRow> rows;
    if (!ownStocks) return rows;
    StockSystem& market = StockSystem::sharedSystem();
    // Every turn removes one holding, so the loop ends.
    while (!ownStocks->empty() && bank < need) {
        const int pick = Constants::rand.Next(static_cast<int>(ownStocks->size()));
        const Owning o = (*ownStocks)[static_cast<std::size_t>(pick)];
        ownStocks->erase(ownStocks->begin() + pick);
        StockData* s = market.getStock(o.stockId);
        if (!s) {
            engine::logWarning("seat " + stringValue() + ": holding of unknown stock " +
                               std::to_string(o.stockId) + " dropped in the forced sale");
            continue;
        }
        const int proceeds = clamp32(static_cast<std::int64_t>(o.ownedNum) * s->price / 100);
        bank = Game::plusInt(bank, proceeds);
        s->amount = Game::plusInt(s->amount, o.ownedNum);
        s->total = Game::plusInt(s->total, o.ownedNum);
        rows.push_back({s->stockName, o.ownedNum, proceeds});
    }
    if (host) host->updateCharNumberInfoImage();
    return rows;
}

}  // namespace game
