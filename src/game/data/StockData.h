#pragma once
// One stock of the market: its price in hundredths of a currency unit (2345 shows as
// 23.45), the day's move, the shares on offer, its price history and the red or black hand
// that fixes it at the daily limit. Prices move once per market day by a random walk with
// momentum (SA), a market-wide factor (marketIndex) and bands around the first price.
//
// Random draws come from the runtime's logic stream, so a seeded runtime replays a market.
// A uniform draw is a float from 0 to 1 inclusive; the normal draw takes the log of a
// uniform from (0, 1], never of 0, so every draw is finite.
//
// Text form: one JSON object with the keys "stockId", "initPrice", "price", "change",
// "ownerId", "amount", "total", "high", "low", "priceBase", "weekPrice", "strongHand",
// "sector" (whole numbers), "prices" (whole numbers, oldest first) and "limitFactor" (a
// number). rate, AC, SA and the name are not written. The reader takes the keys in any
// order and each value in any text form of a number; records can come from the server, so
// it refuses a record without a usable "stockId" (0 to 11) or "price", and puts every other
// value back in its range (see parse).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Enums.h"

namespace game {

class StockData {
public:
    static constexpr int DIVISOR = 100;        // hundredths per currency unit
    static constexpr int CHANGE_LIMIT = 7;     // the daily limit, percent
    static constexpr int SA_LIMIT = 10;        // bound of the momentum
    static constexpr int STOCK_NUM = 12;       // stocks at most
    static constexpr int REC_HISTORY = 144;    // daily prices kept
    static constexpr int kMinPrice = 100;      // lowest price (1.00)
    static constexpr int kMaxPrice = 1000000;  // highest price (10,000.00)
    static constexpr int kHandDays = 3;        // days a red or black hand lasts

    // The sector of each stock id, which sets how it moves.
    static constexpr std::array<int, STOCK_NUM> INIT_SECTOR{2, 1, 3, 2, 2, 1, 2, 1, 2, 3, 3, 1};
    static float marketIndex;  // today's market factor, shared by all stocks (and read by AI)
    static int map;            // the map given to the last new market (kept, not read)

    StockData() = default;
    // A new stock for a new game (prices 20.00 to 269.00, see the .cpp).
    explicit StockData(int stockId);
    // Reads a stock back from its text form; nothing (with the reason) when it is refused.
    static std::optional<StockData> parse(std::string_view json, std::string* error = nullptr);

    std::string ToString() const;  // the JSON object of the text form

    void setRed() { strongHand = kHandDays; }     // three days at the upper limit
    void setBlack() { strongHand = -kHandDays; }  // three days at the lower limit
    StockState getState() const;  // LimitUp / LimitDown at +-7, else by the sign of change
    void updateStockName();       // takes the name again from the current texts

    std::string formattedPrice() const;    // price / 100, "{0:N}": "1,234.50"
    std::string formattedWeekAvg() const;  // weekPrice / 100
    std::string formattedHigh() const;
    std::string formattedLow() const;
    std::string formattedChange() const;  // "+12.34" when positive, else "-0.05" or "0.00"

    // The day's rate in percent (-7 to 7): a hand's limit, or a sector draw with momentum.
    float changeRate();
    // One market day of this stock, after marketIndex has been drawn: the rate, the new
    // price on its tick, the bands, the bounds, the change, the amount, high and low and the
    // history (the steps of StockSystem::iterate).
    void moveOneDay();

    static void updateMarket();                // marketIndex = a standard normal draw
    static int calculateBase(int price);       // the price tick of a price
    static void NSLog(std::string_view text);  // the debug log
    static void setMapId(int mapId) { map = mapId; }
    static float drand48();                                 // uniform in [0, 1], inclusive
    static int rand();                                      // a whole number below 100000000
    static double gaussian(double mean, double deviation);  // mean + deviation x normal
    static double standardNormal();                         // Box-Muller, finite
    // Thousands separators and exactly two decimals of a value in hundredths ("{0:N}").
    static std::string formatHundredths(std::int64_t hundredths);
    static double roundHalfEven(double x);  // to the nearest whole, halves to even

    int stockId = 0;            // 0..11, also the line of its name
    std::string stockName;      // in the current language (not saved)
    int initPrice = 0;          // the first price; the centre of the bands
    int price = 0;              // today's price, within 100..1000000
    int change = 0;             // today's price minus yesterday's
    int ownerId = 0;            // always 0; kept in the record
    int amount = 0;             // shares that can be traded today
    int total = 0;              // shares held by the market
    int high = 0;               // highest price so far
    int low = 0;                // lowest price so far
    int priceBase = 1;          // the tick: every new price is a multiple of it
    int weekPrice = 0;          // mean of the last five prices, cut toward zero
    int strongHand = 0;         // days left of a red (> 0) or black (< 0) hand
    int sector = 0;             // 1, 2 or 3
    std::vector<int> prices;    // daily prices, oldest first, at most 144
    float rate = 0.0f;          // today's move, percent (not saved)
    float AC = 0.0f;            // activity, 0.3 to 1.3 (not saved)
    float SA = 0.0f;            // momentum (not saved)
    float limitFactor = 0.25f;  // width of the bands, 0.25 to 0.75

private:
    void drawActivity();  // AC and limitFactor drawn anew
    static int amountDraw() { return rand() % 2000 + 500; }
};

}  // namespace game
