#pragma once
// Terms the computer player's card checks share (Char_ai_cardcheck*.cpp): the price index,
// the figure groups, the road cells beside lands, sums in 64 bits and candidate picks.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/board/NPC.h"
#include "game/data/CGPoint.h"
#include "game/data/Constants.h"
#include "game/data/GameData.h"
#include "game/map/MapCodes.h"
#include "game/players/Char.h"

namespace game::aicards {

inline int priceIndex() {
    const GameData* gd = GameData::current();
    return gd != nullptr ? gd->govPriceIndex : 1;
}

inline int roundCount() {
    const GameData* gd = GameData::current();
    return gd != nullptr ? gd->roundCount : 0;
}

inline int handLimit() {
    const GameData* gd = GameData::current();
    return gd != nullptr ? gd->cardMax : 20;
}

// A threshold written as an amount times the price index.
inline std::int64_t indexed(std::int64_t amount) {
    return amount * priceIndex();
}

// Road bomb, dog, landmine and the bad gods.
inline bool isBadFigure(int id) {
    return id == 802 || id == 805 || id == 806 || (id >= 814 && id <= 817) || id == 819;
}

inline bool isGoodGod(int id) {
    return (id >= 810 && id <= 813) || id == 818 || id == 820;
}

inline bool isBadGod(int id) {
    return (id >= 814 && id <= 817) || id == 819;
}

constexpr int kBarrier = 801;
constexpr int kDog = 805;

// Road cells with a land beside them.
inline bool isLandRoad(int code) {
    return code >= MAP_B_ROAD_VERTICAL && code <= MAP_T_ROAD_HORIZONTAL;
}

inline CGPoint cellOf(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

inline bool sameCell(CGPoint a, CGPoint b) {
    return static_cast<int>(a.x) == static_cast<int>(b.x) &&
           static_cast<int>(a.y) == static_cast<int>(b.y);
}

// A 64-bit sum brought into a record's int.
inline std::int32_t clamped(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The street toll of the land at a cell, as charged on arrival.
inline int tollAt(const BackGroundView& board, CGPoint cell) {
    return board.caculateLandFees(cell);
}

// How many of the ranked records, from the first, share the first's value of `key`.
inline int leadingTies(const std::vector<Char::RankRecord>& ranked, const char* key) {
    if (ranked.empty()) return 0;
    const auto first = ranked.front().number(key);
    int n = 0;
    for (const Char::RankRecord& r : ranked) {
        if (r.number(key) != first) break;
        ++n;
    }
    return n;
}

// A random index below n on the logic stream.
inline int randomIndex(int n) {
    return Constants::rand.Next(n);
}

}  // namespace game::aicards
