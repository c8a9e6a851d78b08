#pragma once
// The reader of a map's price table "text/price_" + word: statements ending with ";", each a
// name, "=", and a brace list of rows, each row a brace list of whole numbers:
//     ID_LAND_COST = { {1000,1200,1400,1600,1800,2000}, {...}, };
//     ID_LAND_FEE  = { {200,400,800,1600,3200,6400}, {...} };
// Blanks, tabs and line feeds may stand anywhere, and a row list may end with "},".
//
// Reading: every blank, tab and line break (LF, and a stray CR) is removed; the text is split at
// ";"; in each statement every "=", "}," and "}" is removed and the rest split at "{"; the first
// part is the name, of the other parts the first empty one is dropped, and each remaining part is
// one row of comma-separated numbers. A name starting with "ID_LAND_COST" gives the cost
// rows, one starting with "ID_LAND_FEE" the fee rows; other statements are ignored.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class PriceTable {
public:
    static constexpr std::size_t kMaxRows = 4096;  // most rows of one statement

    std::vector<std::string> cost;  // ID_LAND_COST rows, row i for land id i
    std::vector<std::string> fee;   // ID_LAND_FEE rows

    // Nothing (with the reason in error) when a statement holds more than kMaxRows rows.
    static std::optional<PriceTable> parse(std::string_view text, std::string* error = nullptr);
    // Entry floor of a row: its floor-th comma-separated part as a whole number; 0 when the
    // floor is negative, past the row's end, or the part is not a number.
    static int entry(std::string_view row, int floor);
};

}  // namespace game
