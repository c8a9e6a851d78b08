#pragma once
// One holding of a seat: a stock, the shares held and the average price paid per share.

#include <memory>
#include <string>
#include <vector>

namespace game {

class Owning {
public:
    Owning() = default;
    Owning(int id, int shares, float cost) : stockId(id), ownedNum(shares), averageCost(cost) {}
    // A random holding for test set-ups: stock 1 to 10, 0 to 49 shares, cost 20 to 249
    // (the runtime's logic stream).
    static Owning makeTestOwning();

    // "0" when the average cost is 0 (or not a number), else the cost with exactly two
    // decimals and no separators ("{0:0.00}": 12.5 gives "12.50").
    std::string formattedCost() const;

    int stockId = 0;           // the stock's id
    int ownedNum = 0;          // shares held
    float averageCost = 0.0f;  // average price paid per share, in currency units
};

// A seat's holdings. The seat and its investor account share one list (not a copy), so a
// trade through the account is the seat's holding at once.
using OwningList = std::vector<Owning>;

}  // namespace game
