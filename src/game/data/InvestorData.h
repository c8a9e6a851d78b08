#pragma once
// A seat's account at the stock market: the seat's character, its bank deposit and its
// holdings. The holdings are the seat's own list, shared and not copied.

#include <memory>
#include <string>

#include "game/data/Owning.h"

namespace game {

class InvestorData {
public:
    InvestorData() = default;
    // The account of a seat; a null list is taken as a new empty one.
    InvestorData(int charId, int bankDeposit, std::shared_ptr<OwningList> holdings);
    // A test account: a random character 1 to 11, a deposit of 50000, no holdings.
    static InvestorData makeTestInvestor();

    Owning* getOwningWithStockId(int stockId);  // the first holding of the stock, or null
    const Owning* getOwningWithStockId(int stockId) const;
    int getOwnedNumWithStockId(int stockId) const;  // its share count, 0 without one
    std::string getPlayerName() const;              // the character's name (family 29)

    int playerId = 0;  // the seat's character id
    int deposit = 0;   // the seat's bank deposit, whole currency units
    std::shared_ptr<OwningList> owningStocks = std::make_shared<OwningList>();  // the seat's list
};

}  // namespace game
