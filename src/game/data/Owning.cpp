/*
 * Makes random holdings for tests and turns a holding's average cost into text.
 */
#include "game/data/Owning.h"

#include <charconv>
#include <cmath>

#include "engine/core/Runtime.h"

namespace game {

Owning Owning::makeTestOwning() {
    engine::Runtime* rt = engine::Runtime::current();
    if (rt == nullptr) return Owning(1, 0, 20.0f);
    engine::RandomStream& r = rt->random().logic;
    // The three draws advance the shared stream in this order, so swapping them changes which
    // holding a given stream state yields.
    const int stock = static_cast<int>(r.range(1, 10));
    const int shares = static_cast<int>(r.range(0, 49));
    const auto cost = static_cast<float>(r.range(20, 249));
    return Owning(stock, shares, cost);
}

std::string Owning::formattedCost() const {
    if (averageCost == 0.0f || !std::isfinite(averageCost)) return "0";
    char buf[64];
    // The largest float has 39 digits before the point, so 64 characters suffice.
    const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(averageCost),
                                   std::chars_format::fixed, 2);
    return std::string(buf, res.ptr);
}

}  // namespace game
