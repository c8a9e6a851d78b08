#pragma once
// The land prices the board, seat, dialog and event fixtures play with: ten kinds, where land
// kind i costs 1000 (i + 1) plus 100 a floor and its fee row is 100 (i + 1) (floor + 1), for
// the bare land and floors one to five.

#include <vector>

#include "game/data/MAPS_INFO.h"
#include "game/map/PriceTable.h"

namespace test {

inline void useTestPrices() {
    std::vector<game::PriceTable::Row> cost, fee;
    for (int i = 0; i < 10; ++i) {
        game::PriceTable::Row c, f;
        for (int floor = 0; floor <= 5; ++floor) {
            c.values.push_back(1000 * (i + 1) + 100 * floor);
            f.values.push_back(100 * (i + 1) * (floor + 1));
        }
        cost.push_back(c);
        fee.push_back(f);
    }
    game::MAPS_INFO::ID_LAND_COST = cost;
    game::MAPS_INFO::ID_LAND_FEE = fee;
}

}  // namespace test
