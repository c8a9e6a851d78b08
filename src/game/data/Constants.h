#pragma once
// Every fixed rule of the game, as static read-only tables: limits and timings, prices,
// the maps, characters and cards the edition offers, the per-character and per-card
// tables, the land cost and fee tables, the road exits of each road code, the set-up
// choices, the event values and the computer player's weight tables. GameData derives from
// Constants, so the tables are reachable through it as members.
//
// Nothing here is ever written, so nothing needs a reset between runs. The one changing
// member, `rand`, keeps no state of its own: it draws from the runtime's logic stream, which
// the runtime seeds (tests seed it to replay a game).
//
// Indexing a table with -1, with cards 48 to 50, or `_CCARD_PRICE_` with cards 44 to 47 is
// out of range; the checked accessors (tableAt and the card helpers) give 0 or nothing there.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "game/data/Enums.h"

namespace game {

class Constants {
public:
    Constants() = default;

    // ---- limits ----
    static constexpr std::int32_t _MAX_CHAR_ = 42;           // characters in the roster
    static constexpr std::int32_t _MAX_PLAYERS_ = 6;         // seats in a game
    static constexpr std::int32_t _MAX_FLOOR_ = 5;           // top floor of a small land
    static constexpr std::int32_t _MAX_T_FLOOR_ = 5;         // top floor of a tall land
    static constexpr std::int32_t _MAX_STATE_COUNT_ = 27;    // turn counters of a seat
    static constexpr std::int32_t _MAX_BUILDING_TYPE_ = 6;   // building kinds, BUILD_ID 0..5
    static constexpr std::int32_t _LEVELS_ = 28;             // maps
    static constexpr std::int32_t _SAVELOAD_DATA_NUMS_ = 4;  // save slots
    static constexpr std::int32_t _STORE_CARDS_ = 12;        // cards offered in the card shop
    static constexpr float _BANK_INTEREST_ = 0.1f;           // bank interest rate
    static constexpr float _ROBBER_ROB_RATE = 0.2f;          // robbery rate
    static constexpr std::int32_t DICE_ANGLE = 15;           // dice angle

    // ---- timings, seconds ----
    static constexpr float SWITCH_TIMER = 0.5f;
    static constexpr float SHOW_TIMER = 1.2f;
    static constexpr float WALK_TIMER = 0.35f;
    static constexpr float _BASE_WALK_TIMER_ = 0.4f;
    static constexpr float _TIMER_DELTA_ = 0.025f;
    static constexpr float DICE_TIMER = 0.011666667f;
    static constexpr float DOGFLY_TIMER = 0.1f;

    // ---- values set at start ----
    static constexpr std::int32_t _VALID_LEVELS_ = 28;  // maps the completion record covers
    static constexpr std::int32_t LOTTO_NUM_MAX = 28;   // highest lottery number

    // ---- per-map tables, by LEVEL_ID ----
    // Map words of the picture names ("loginPrize_" + word); index 28 is "all".
    static constexpr std::array<std::string_view, 29> mapStr{
        "tw", "cn",       "mini", "us", "star", "hk", "jp", "hl", "syd",   "si",
        "kr", "ts",       "rb",   "ss", "ds",   "ap", "oh", "at", "paris", "london",
        "ww", "treasure", "uw",   "nf", "hsi",  "ae", "aw", "fi", "all"};
    // Built-in price of a map ticket, when the server's shop list has none.
    static constexpr std::array<std::int32_t, 28> _TICKET_PRICE_{
        3000, 3000, 2000, 3000, 2000, 3000, 3000, 2000, 4000, 4000, 4000, 4000, 4000, 4000,
        4000, 4000, 4000, 4000, 5000, 5000, 4000, 4000, 4000, 4000, 4000, 4000, 4000, 4000};
    // The maps offered for play, in the set-up screen's order (all 28).
    static constexpr std::array<std::int32_t, 28> _MAP_OPEN_{2,  4,  27, 26, 25, 24, 23, 22, 21, 20,
                                                             18, 19, 7,  16, 17, 14, 15, 8,  0,  5,
                                                             1,  6,  3,  9,  10, 11, 12, 13};
    // The maps the shop sells: all but 2, 4 and 7.
    static constexpr std::array<std::int32_t, 25> _MAP_FOR_SALE_{0,  1,  3,  5,  6,  8,  9,  10, 11,
                                                                 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                                                 21, 22, 23, 24, 25, 26, 27};
    // The maps sold for tokens, in shop order.
    static constexpr std::array<std::int32_t, 24> _MAP_FOR_TOKEN_SALE_{
        26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 6, 5, 3, 1, 0};
    // Maps of the log-in gift list.
    static constexpr std::array<std::int32_t, 6> _MAP_FOR_GIFT_{0, 5, 1, 6, 3, 10};
    // Gods placed at a game's start for maps 0 to 6; a later map uses entry 0 (mapNpcNums).
    static constexpr std::array<std::int32_t, 7> _MAP_NPC_NUMS_{6, 8, 6, 8, 7, 6, 8};
    static constexpr std::int32_t _VALID_MAP_NPC_NUMS_ = 7;  // the length of _MAP_NPC_NUMS_
    // The character list of each map (empty for most).
    static const std::array<std::vector<std::int32_t>, 28> _MAP_OPEN_CHAR_;

    // ---- road exits: row = road code - 2 (codes 2 to 26), DIR_ID values padded with -1 ----
    static constexpr std::array<std::array<std::int32_t, 4>, 25> map_pic_dirs{{
        {0, 3, -1, -1}, {1, 2, -1, -1}, {2, 3, -1, -1}, {0, 1, -1, -1}, {0, 2, -1, -1},
        {3, 1, -1, -1}, {0, 2, -1, -1}, {3, 1, -1, -1}, {0, 2, -1, -1}, {3, 1, -1, -1},
        {0, 1, 2, 3},   {3, 0, -1, -1}, {1, 2, -1, -1}, {3, 2, -1, -1}, {1, 0, -1, -1},
        {3, 1, 2, -1},  {3, 1, 0, -1},  {0, 2, 3, -1},  {0, 2, 1, -1},  {0, 1, 2, 3},
        {3, 1, 2, -1},  {3, 1, 0, -1},  {0, 2, 3, -1},  {0, 2, 1, -1},  {0, 1, 2, 3},
    }};

    // ---- per-character tables, by CHAR_ID ----
    static constexpr std::array<std::int32_t, 42> _CHAR_PRICE_{
        35000,  85000,  50000,  95000,  5000,   150000, 500000, 120000, 80000,  500000, 65000,
        15000,  200000, 250000, 250000, 250000, 250000, 250000, 50000,  50000,  50000,  50000,
        500000, 100000, 100000, 100000, 100000, 100000, 100000, 250000, 250000, 250000, 100000,
        100000, 100000, 250000, 250000, 300000, 500000, 500000, 500000, 200000};
    static constexpr std::array<SEXUAL_ID, 42> CHAR_SEXUAL{
        MAN,   MAN,   MAN,   WOMAN, MAN,   WOMAN, MAN,   WOMAN, WOMAN, WOMAN, MAN,
        WOMAN, MAN,   WOMAN, MAN,   WOMAN, WOMAN, WOMAN, WOMAN, MAN,   WOMAN, MAN,
        MAN,   WOMAN, WOMAN, MAN,   WOMAN, MAN,   WOMAN, MAN,   MAN,   WOMAN, MAN,
        WOMAN, MAN,   MAN,   WOMAN, WOMAN, MAN,   WOMAN, WOMAN, MAN};
    // The character's own card list: empty or one card.
    static const std::array<std::vector<std::int32_t>, 42> _CHAR_OPEN_CARD_;
    // One-entry rows: the monthly card and the New-Year card, -1 for none.
    static const std::array<std::array<std::int32_t, 1>, 42> CHAR_MONTHLY_CARD_;
    static const std::array<std::array<std::int32_t, 1>, 42> CHAR_NY_MONTHLY_CARD_;

    // ---- character lists ----
    static constexpr std::array<std::int32_t, 42> _OPEN_CHAR_{
        0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15, 16, 17, 18, 19, 21, 20,
        22, 23, 24, 25, 26, 27, 28, 13, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41};
    static constexpr std::array<std::int32_t, 40> _CHAR_FOR_SALE_{
        0,  1,  2,  3,  4,  5,  6,  7,  8,  10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21,
        23, 24, 25, 26, 27, 28, 13, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41};
    static constexpr std::array<std::int32_t, 37> _CHAR_FOR_TOKEN_SALE_{
        0,  1,  2,  3,  4,  5,  6,  7,  8,  10, 11, 12, 14, 15, 16, 17, 18, 19, 20,
        21, 23, 24, 25, 26, 27, 28, 13, 29, 30, 31, 32, 33, 34, 35, 36, 37, 41};
    static constexpr std::array<std::int32_t, 30> _CHAR_FOR_COIN_SALE_{
        0,  1,  2,  3,  4,  5,  7,  8,  10, 11, 12, 14, 15, 16, 17,
        18, 19, 20, 21, 23, 24, 25, 26, 27, 28, 13, 32, 33, 34, 41};
    static constexpr std::array<std::int32_t, 22> _CHARVEHICLE_FOR_TOKEN_SALE_{
        34, 0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 14, 18, 21, 35, 36, 37, 38, 39, 40};
    static constexpr std::array<std::int32_t, 3> _CHAR_FOR_OPEN_HIDE_{38, 39, 40};

    // ---- per-card tables, by CARD_ID 0 to 47 (_CCARD_PRICE_ covers 0 to 43) ----
    static constexpr std::array<std::int32_t, 48> _CARD_ATTRIBUTE_{
        2, 1, 0, 0, 1, 0, 2, 2, 1, 2, 0, 2, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0,
        1, 1, 0, 1, 1, 2, 2, 0, 1, 1, 0, 0, 0, 0, 2, 1, 0, 1, 1, 1, 1, 1, 1, 2};
    static constexpr std::array<std::int32_t, 48> _CARD_PRICE_{
        200, 35, 20, 15, 20, 160, 180, 60, 15, 25, 20, 20, 25, 10, 20, 30,
        30,  35, 35, 70, 70, 80,  80,  15, 30, 25, 0,  0,  0,  0,  0,  35,
        25,  15, 0,  0,  0,  0,   100, 35, 20, 35, 25, 25, 35, 35, 35, 50};
    static constexpr std::array<std::int32_t, 48> _CARD_VALID_NUMBER_{
        1, 4, 3, 3, 2, 2, 1, 2, 5, 4, 4, 4, 4, 3, 3, 3, 3, 4, 3, 2, 4, 4, 4, 4,
        8, 4, 0, 0, 0, 0, 0, 6, 3, 3, 0, 0, 0, 0, 1, 2, 4, 4, 1, 4, 4, 4, 3, 2};
    static constexpr std::array<std::int32_t, 44> _CCARD_PRICE_{
        100,  100, 100, 100,  100,  100,  100,  100,  100,  100, 100, 100, 100,  100, 100,
        100,  100, 100, 100,  100,  100,  2000, 100,  100,  100, 100, 500, 600,  800, 800,
        1000, 100, 100, 1000, 1000, 1000, 1500, 2000, 2000, 100, 100, 100, 1000, 1000};
    // The cards in play, in draw-pile order.
    static constexpr std::array<std::int32_t, 48> _USEFUL_CARD_{
        0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 13, 15,
        16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
        32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47};
    static constexpr std::array<std::int32_t, 5> _INIT_CARDS_{26, 25, 23, 24, 22};
    static constexpr std::array<std::int32_t, 12> _CCARD_FOR_SALE_{26, 27, 28, 29, 30, 34,
                                                                   35, 36, 37, 21, 38, 42};
    static constexpr std::array<std::int32_t, 9> _CCARD_FOR_DEFAULT1_{26, 27, 28, 29, 30,
                                                                      34, 35, 36, 37};
    // By development kind 0 to 4: the card it yields and the days it takes.
    static constexpr std::array<std::int32_t, 5> _DEVELOP_CARD_{27, 26, 28, 29, 30};
    static constexpr std::array<std::int32_t, 5> _CARD_DEVELOP_DAYS_{3, 6, 9, 12, 15};

    // ---- land tables: tall lands by BUILD_ID (row) and floor 0 to 5 (column) ----
    static constexpr std::array<std::array<std::int32_t, 6>, 6> _LAND_COST_{{
        {100, 100, 100, 100, 100, 100},
        {4000, 800, 0, 0, 0, 0},
        {4000, 800, 0, 0, 0, 0},
        {4000, 800, 800, 800, 800, 800},
        {4000, 800, 800, 800, 800, 800},
        {4000, 800, 800, 800, 800, 800},
    }};
    static constexpr std::array<std::array<std::int32_t, 6>, 6> _LAND_FEE_{{
        {0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0},
        {0, 2000, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0},
        {0, 1200, 2400, 5600, 13000, 19000},
        {0, 800, 2000, 4400, 9600, 13000},
    }};

    // ---- set-up choices ----
    static constexpr std::array<std::int32_t, 3> _WIN_CONDITION_{0, 500000,
                                                                 1000000};  // 0: no target
    static constexpr std::array<std::int32_t, 3> _INIT_MONEY_{50000, 100000, 300000};
    static constexpr std::array<std::int32_t, 5> _GAME_TIME_{1, 3, 6, 12, -1};  // months; -1 none
    static constexpr std::array<std::int32_t, 6> _PLAYER_NUM_{1, 2, 3, 4, 5, 6};
    static constexpr std::array<std::int32_t, 5> _TOTALPLAYER_NUM_{2, 3, 4, 5, 6};

    // ---- event values ----
    static constexpr std::array<std::int32_t, 18> _NEWS_VALUE_{
        0, 0, 10000, 5000, 10000, 5, 5, 0, -1, 1, 1, 1000, 0, 7, 10, 0, 0, 0};
    static constexpr std::array<std::int32_t, 23> _DESTINY_VALUE_{
        10000, 10, 10,    1,    3, -6000, -1500, 1000, -600,  -8000, 200, 0,
        3,     -2, 10000, 5000, 0, 3,     3,     3,    -1000, -3000, 3};
    static constexpr std::array<std::int32_t, 3> _DESTINY_8_VALUE_{1000, 600, 5000};
    static constexpr std::array<std::int32_t, 2> _DESTINY_11_VALUE_{200, 3000};
    static constexpr std::array<std::int32_t, 2> _DESTINY_21_VALUE_{-1000, -5000};
    static constexpr std::array<std::int32_t, 6> _ROULETTE_VALUE{6, 5, 4, 3, 2, 1};
    static constexpr std::array<std::int32_t, 3> _GOV_SALE_BASE_ADD_PRICE_{1000, 100, 50};

    // ---- computer-player weights, by CHAR_ID ----
    // Weights of the tall-building kinds: column j is BUILD_ID j + 1; each row sums to 100.
    static const std::array<std::array<std::int32_t, 5>, 42> _AI_BUILDING_TYPE_;
    // Weights of buying 0, 1, 2 or 3 cards at a card shop; each row sums to 100.
    static const std::array<std::array<std::int32_t, 4>, 42> _AI_BUY_CARD_RATE_;
    // Chance in percent of buying an offered card of attribute 0, 1 or 2.
    static const std::array<std::array<std::int32_t, 3>, 42> _AI_BUY_CARD_ATTRIBUTE_RATE_;
    // The order of card attributes in which cards are given up.
    static const std::array<std::array<std::int32_t, 3>, 42> _AI_SALE_CARD_ATTRIBUTE_LIST_;
    // Favourite cards (possibly empty; -1 entries match no card).
    static const std::array<std::vector<std::int32_t>, 42> _AI_MUST_BUY_CARD_;
    static const std::array<std::int32_t, 42> _AI_STOCK_RATE_;  // % of cash + deposit in stocks
    static const std::array<std::int32_t, 42> _AI_BANK_CREDIT_RATE_;  // % of 1.8 x starting money
    static const std::array<std::int32_t, 42> _AI_BANK_RATE_;  // aimed % of cash in cash + deposit

    // ---- the shared random generator ----
    // Draws from the runtime's logic stream; 0 when no runtime is live.
    class SharedRandom {
    public:
        int Next(int n) const;  // uniform in [0, n); 0 for n <= 0
        int Next() const;       // uniform non-negative int, below 2147483647
    };
    static constexpr SharedRandom rand{};

    // ---- static operations ----
    static float radians(float degrees);  // degrees x 3.1415927 / 180
    static float degree(float radians);   // radians x 180 / 3.1415927
    // x + 0.5 cut toward zero (2.5 gives 3, -1.7 gives -1). NaN and infinities give
    // -2147483648; other sums outside the int32 range clamp to it.
    static float found(float x);
    static bool isRoadMapID(int code);     // road codes 2 to 26
    static bool isRoadDotMapID(int code);  // dotted road codes 12 to 16 and 22 to 26

    // The god count of a map: _MAP_NPC_NUMS_ for maps 0 to 6, entry 0 otherwise.
    static std::int32_t mapNpcNums(int level);
    // The exits of a road code (empty for a code outside 2 to 26), without the -1 padding.
    static std::vector<std::int32_t> roadDirs(int code);

    // Checked lookups: the entry at index, or fallback when index is outside the table.
    template <class T, std::size_t N>
    static T tableAt(const std::array<T, N>& table, int index, T fallback = T{}) {
        if (index < 0 || static_cast<std::size_t>(index) >= N) return fallback;
        return table[static_cast<std::size_t>(index)];
    }
    template <class T, std::size_t N>
    static std::optional<T> tableEntry(const std::array<T, N>& table, int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= N) return std::nullopt;
        return table[static_cast<std::size_t>(index)];
    }
    // `_LAND_COST_` and `_LAND_FEE_` at (kind, floor); 0 outside 0..5 x 0..5.
    static std::int32_t landCostAt(int kind, int floor);
    static std::int32_t landFeeAt(int kind, int floor);

    // The computer player's draw of its tall-building priority list: five places, each a
    // column index j of _AI_BUILDING_TYPE_ (kind j + 1), -1 for the places left. A draw r in
    // 0..99 picks the first j whose running sum of weights exceeds r; a kind already listed
    // is drawn again. Drawing stops when the listed weights reach 100, five kinds are listed,
    // or every kind of positive weight is listed (so a row summing below 100 cannot loop).
    static std::array<std::int32_t, 5> drawAIBuildingPriority(int charId);
    // The number of cards (0 to 3) a computer seat buys at a card shop, for a draw r in 0..99:
    // how many of the running sums w0, w0+w1, w0+w1+w2 are at most r.
    static std::int32_t aiBuyCardCount(int charId, int r);

    // ---- build switches ----
    // The achievement tracks and their screens stay off: their token rewards would be
    // granted on the device alone.
    static constexpr bool IS_ACHIEVEMENT_ON = false;
};

}  // namespace game
