// The computer player's weight tables of Constants and their two draw rules.

#include <cstddef>

#include "game/data/Constants.h"

namespace game {

namespace {
using Row = std::vector<std::int32_t>;
}  // namespace

// Percent weights behind drawAIBuildingPriority: the row is the character number, the column the
// kind that gets listed. Each row adds up to 100, so a draw from 0 to 99 lands on some column. A
// weight of 0 keeps a kind out of the list; row 20 is the only one with a weight in column 0. A
// row left out would still compile and leave zeros at the end.
const std::array<std::array<std::int32_t, 5>, 42> Constants::_AI_BUILDING_TYPE_{{
    {0, 40, 40, 10, 10}, {0, 50, 10, 20, 20}, {0, 30, 30, 10, 30}, {0, 10, 0, 45, 45},
    {0, 10, 30, 30, 30}, {0, 10, 30, 30, 30}, {0, 30, 10, 30, 30}, {0, 25, 25, 25, 25},
    {0, 0, 30, 35, 35},  {0, 0, 0, 40, 60},   {0, 30, 30, 20, 20}, {0, 0, 60, 20, 20},
    {0, 0, 60, 20, 20},  {0, 30, 30, 20, 20}, {0, 10, 0, 40, 50},  {0, 20, 10, 40, 30},
    {0, 30, 10, 40, 20}, {0, 30, 20, 20, 30}, {0, 10, 40, 25, 25}, {0, 40, 10, 25, 25},
    {5, 0, 25, 35, 35},  {0, 0, 60, 20, 20},  {0, 25, 25, 25, 25}, {0, 0, 60, 20, 20},
    {0, 20, 20, 30, 30}, {0, 10, 10, 20, 60}, {0, 0, 0, 40, 60},   {0, 25, 25, 25, 25},
    {0, 60, 20, 10, 10}, {0, 20, 60, 10, 10}, {0, 0, 0, 40, 60},   {0, 20, 40, 20, 20},
    {0, 25, 25, 25, 25}, {0, 30, 10, 30, 30}, {0, 30, 10, 30, 30}, {0, 30, 10, 30, 30},
    {0, 30, 10, 30, 30}, {0, 30, 10, 30, 30}, {0, 30, 10, 30, 30}, {0, 30, 10, 30, 30},
    {0, 30, 10, 30, 30}, {0, 40, 40, 10, 10},
}};

// Percent chances of the counts 0, 1, 2 and 3 that aiBuyCardCount returns. Each row adds up to
// 100, so a change to one weight has to be balanced within its row.
const std::array<std::array<std::int32_t, 4>, 42> Constants::_AI_BUY_CARD_RATE_{{
    {40, 0, 0, 60},  {0, 10, 40, 50}, {40, 0, 0, 60},  {40, 0, 0, 60}, {10, 40, 50, 0},
    {10, 40, 50, 0}, {10, 40, 50, 0}, {40, 0, 0, 60},  {40, 0, 0, 60}, {40, 0, 0, 60},
    {10, 40, 50, 0}, {0, 0, 100, 0},  {0, 0, 100, 0},  {0, 0, 100, 0}, {0, 0, 100, 0},
    {0, 0, 100, 0},  {0, 0, 100, 0},  {0, 0, 100, 0},  {40, 0, 0, 60}, {10, 40, 50, 0},
    {10, 40, 50, 0}, {0, 0, 100, 0},  {40, 0, 0, 60},  {40, 0, 0, 60}, {0, 10, 40, 50},
    {0, 0, 100, 0},  {40, 0, 0, 60},  {40, 0, 0, 60},  {40, 0, 0, 60}, {40, 0, 0, 60},
    {10, 40, 50, 0}, {0, 0, 100, 0},  {10, 40, 50, 0}, {40, 0, 0, 60}, {0, 10, 40, 50},
    {0, 0, 100, 0},  {40, 0, 0, 60},  {40, 0, 0, 60},  {40, 0, 0, 60}, {40, 0, 0, 60},
    {40, 0, 0, 60},  {40, 0, 0, 60},
}};

// Here too the three weights of each row add up to 100.
const std::array<std::array<std::int32_t, 3>, 42> Constants::_AI_BUY_CARD_ATTRIBUTE_RATE_{{
    {0, 50, 50},  {10, 60, 30}, {0, 50, 50},  {30, 30, 40}, {20, 70, 10}, {15, 60, 25},
    {20, 70, 10}, {70, 30, 0},  {70, 30, 0},  {70, 30, 0},  {15, 60, 25}, {30, 30, 40},
    {30, 30, 40}, {30, 30, 40}, {30, 30, 40}, {30, 30, 40}, {30, 30, 40}, {30, 30, 40},
    {70, 30, 0},  {15, 60, 25}, {15, 60, 25}, {30, 30, 40}, {30, 30, 40}, {30, 30, 40},
    {10, 60, 30}, {30, 30, 40}, {70, 30, 0},  {0, 50, 50},  {70, 30, 0},  {0, 50, 50},
    {15, 60, 25}, {30, 30, 40}, {20, 70, 10}, {0, 50, 50},  {30, 30, 40}, {30, 30, 40},
    {30, 30, 40}, {10, 60, 30}, {30, 30, 40}, {30, 30, 40}, {20, 70, 10}, {0, 50, 50},
}};

// Each row holds 0, 1 and 2 once: it is an order, not a set of weights. Row 7 runs 2, 1, 0 where
// its buy weights above are 70, 30, 0.
const std::array<std::array<std::int32_t, 3>, 42> Constants::_AI_SALE_CARD_ATTRIBUTE_LIST_{{
    {0, 1, 2}, {0, 2, 1}, {0, 1, 2}, {0, 1, 2}, {0, 2, 1}, {0, 2, 1}, {0, 2, 1},
    {2, 1, 0}, {2, 1, 0}, {2, 1, 0}, {0, 2, 1}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2},
    {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {2, 1, 0}, {0, 2, 1}, {0, 2, 1},
    {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 2, 1}, {0, 1, 2}, {2, 1, 0}, {0, 1, 2},
    {2, 1, 0}, {0, 1, 2}, {0, 2, 1}, {0, 1, 2}, {0, 2, 1}, {0, 1, 2}, {0, 1, 2},
    {0, 1, 2}, {0, 2, 1}, {0, 2, 1}, {0, 2, 1}, {0, 2, 1}, {0, 2, 1}, {0, 1, 2},
}};

// Rows differ in length and may be empty, so readers must go by the row's own size. Some rows
// start with -1 entries, which are no card and have no row in the per-card tables. Row is spelled
// out because, with a single outer brace, a bare first {11, 9} would be taken as the initializer
// of the whole inner array.
const std::array<std::vector<std::int32_t>, 42> Constants::_AI_MUST_BUY_CARD_{
    Row{11, 9},
    Row{1, 24},
    Row{9, 17},
    Row{4, 13, 14},
    Row{8, 17, 25},
    Row{},
    Row{},
    Row{10, 14, 19},
    Row{3, 12, 13},
    Row{10, 12, 13, 19, 20},
    Row{24},
    Row{20, 24},
    Row{},
    Row{20, 24},
    Row{4, 14, 13},
    Row{},
    Row{4, 14, 13},
    Row{3, 12, 13},
    Row{3, 12, 13},
    Row{24},
    Row{},
    Row{20, 24},
    Row{4, 13, 14},
    Row{4, 13, 14},
    Row{1, 24},
    Row{20, 24},
    Row{10, 13, 14, 19, 20},
    Row{-1, -1, -1, 9, 11},
    Row{10, 12, 13, 19, 20},
    Row{-1, -1, -1, 9, 17},
    Row{-1, -1, -1, -1, 24},
    Row{-1, -1, -1, 20, 24},
    Row{-1, -1, 8, 17, 25},
    Row{-1, -1, -1, 9, 17},
    Row{20, 24},
    Row{20, 24},
    Row{20, 24},
    Row{20, 24},
    Row{20, 24},
    Row{20, 24},
    Row{20, 24},
    Row{11, 9},
};

// One number per character, not a distribution: the values stand alone and range from 0 to 50.
// Position is the only link to the character, so an insertion shifts everyone after it.
const std::array<std::int32_t, 42> Constants::_AI_STOCK_RATE_{
    30, 45, 0,  30, 25, 30, 20, 35, 20, 0,  15, 0, 25, 20, 20, 25, 45, 25, 40, 25, 0,
    35, 20, 25, 45, 0,  0,  20, 0,  20, 50, 0,  0, 50, 20, 20, 20, 20, 20, 20, 20, 30};

// Independent values again, from 0 to 100.
const std::array<std::int32_t, 42> Constants::_AI_BANK_CREDIT_RATE_{
    60, 100, 0,  100, 50, 75, 100, 0, 0,  30, 50, 0,  65, 50, 70, 50, 100, 30, 50, 0,  0,
    0,  70,  50, 100, 0,  0,  70,  0, 50, 80, 0,  30, 90, 0,  30, 30, 30,  30, 30, 30, 60};

// Independent values from 40 to 80; no character has 0 here.
const std::array<std::int32_t, 42> Constants::_AI_BANK_RATE_{
    50, 40, 70, 60, 40, 70, 50, 40, 60, 50, 55, 80, 45, 60, 60, 40, 40, 50, 50, 70, 70,
    50, 60, 40, 40, 80, 60, 60, 60, 60, 50, 80, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50};

// Draws kinds by weight and lists each once, in the order first drawn. Repeats are thrown away, so
// later places go by the remaining weights: with row 3, {0, 10, 0, 45, 45}, once kind 3 is listed,
// kind 4 follows with 45 chances against 10 for kind 1. That row ends with two places still -1, as
// does any place nothing was drawn for; a character without a row gets five.
std::array<std::int32_t, 5> Constants::drawAIBuildingPriority(int charId) {
    std::array<std::int32_t, 5> list{-1, -1, -1, -1, -1};
    const auto row = tableEntry(_AI_BUILDING_TYPE_, charId);
    if (!row) return list;
    int positive = 0;  // kinds that can be drawn at all
    for (std::int32_t w : *row)
        if (w > 0) ++positive;
    std::size_t listed = 0;
    int weightSum = 0;
    // Each pass either lists a new kind or draws again; the cap only guards a broken row.
    for (int draws = 0; draws < 10000 && listed < list.size() && weightSum < 100 &&
                        static_cast<int>(listed) < positive;
         ++draws) {
        const int r = rand.Next(100);
        // The first running sum above r wins. In row 3 the sums are 0, 10, 10, 55, 100, so r = 7
        // picks 1, r = 10 picks 3 and r = 60 picks 4. A zero weight does not raise the sum and so
        // is never picked.
        int running = 0;
        int pick = -1;
        for (std::size_t j = 0; j < row->size(); ++j) {
            running += (*row)[j];
            if (running > r) {
                pick = static_cast<int>(j);
                break;
            }
        }
        // Reached when the row adds up to r or less; the draw is simply repeated.
        if (pick < 0) continue;
        bool already = false;
        for (std::size_t k = 0; k < listed; ++k) already = already || list[k] == pick;
        if (already) continue;
        list[listed++] = pick;
        weightSum += (*row)[static_cast<std::size_t>(pick)];
    }
    return list;
}

// Turns the caller's r, meant to be 0 to 99, into a count by counting the running sums it has
// reached. {10, 40, 50, 0} has sums 10, 50 and 100: r = 9 gives 0, r = 10 gives 1 and r = 50 gives
// 2. A character without a row gets 0.
std::int32_t Constants::aiBuyCardCount(int charId, int r) {
    const auto row = tableEntry(_AI_BUY_CARD_RATE_, charId);
    if (!row) return 0;
    std::int32_t count = 0;
    int running = 0;
    // The fourth weight is not added: it is the remainder, reached as count 3 when r passes all
    // three sums.
    for (std::size_t j = 0; j < 3; ++j) {
        running += (*row)[j];
        if (running <= r) ++count;
    }
    return count;
}

}  // namespace game
