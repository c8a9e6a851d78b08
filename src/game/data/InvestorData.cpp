/*
 * Builds a seat's account around a shared list of holdings and answers questions about it by
 * scanning that list from the front. A share count goes through the same scan, so with duplicate
 * entries only the first one counts.
 */
#include "game/data/InvestorData.h"

#include <utility>

#include "engine/core/Runtime.h"
#include "game/data/Enums.h"
#include "game/data/SYSTEM_MSG.h"

namespace game {

InvestorData::InvestorData(int charId, int bankDeposit, std::shared_ptr<OwningList> holdings)
    : playerId(charId),
      deposit(bankDeposit),
      owningStocks(holdings ? std::move(holdings) : std::make_shared<OwningList>()) {}

InvestorData InvestorData::makeTestInvestor() {
    engine::Runtime* rt = engine::Runtime::current();
    // Without a runtime there is no random source, so the character is 1.
    const int id = rt != nullptr ? static_cast<int>(rt->random().logic.range(1, 11)) : 1;
    return InvestorData(id, 50000, nullptr);
}

Owning* InvestorData::getOwningWithStockId(int stockId) {
    // The member is public and can be set to null after construction, so each lookup checks it
    // again.
    if (!owningStocks) return nullptr;
    for (Owning& o : *owningStocks)
        if (o.stockId == stockId) return &o;
    return nullptr;
}

const Owning* InvestorData::getOwningWithStockId(int stockId) const {
    if (!owningStocks) return nullptr;
    for (const Owning& o : *owningStocks)
        if (o.stockId == stockId) return &o;
    return nullptr;
}

int InvestorData::getOwnedNumWithStockId(int stockId) const {
    const Owning* o = getOwningWithStockId(stockId);
    return o != nullptr ? o->ownedNum : 0;
}

std::string InvestorData::getPlayerName() const {
    return SYSTEM_MSG::msgType(_SYS_TEXT_CHAR_NAME_, playerId);
}

}  // namespace game
