#pragma once
// The reader of a map's price table "text/price_" + word, used by the game, tools/rescheck
// and tools/mapc alike:
//     ID_LAND_COST = { {1000,1200,1400,1600,1800,2000}, {...}, };
//     ID_LAND_FEE  = { {200,400,800,1600,3200,6400}, {...} };
// Blanks, tabs, carriage returns and line feeds may stand anywhere, and a row list may end
// with "},". Row i is land number i.
//
// The reader holds the file to that grammar, so what the game reads is what the writer
// wrote: ID_LAND_COST and ID_LAND_FEE both once, nothing else, with the same number of
// rows (at most kMaxRows); a row holds one whole number from 0 to 2^31-1 for each floor 0
// to 5 (a missing floor would read as 0: free to build, and no toll). Every fault is
// reported with the line it is on.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class PriceTable {
public:
    static constexpr std::size_t kFloors = 6;      // floors 0 to 5
    static constexpr std::size_t kMaxRows = 4096;  // most rows of one statement

    struct Row {
        std::vector<std::int32_t> values;  // kFloors of them in a table without faults
        int line = 0;                      // line of the row's "{"

        bool operator==(const Row&) const = default;
    };

    // One fault: its 1-based line (0 for the table as a whole) and what is wrong, in words a
    // table writer acts on.
    struct Issue {
        int line = 0;
        std::string message;
    };

    std::vector<Row> cost;  // ID_LAND_COST, by land number
    std::vector<Row> fee;   // ID_LAND_FEE, by land number
    bool complete = false;  // both statements were there

    // Reads `text`; every fault goes to `issues` (one bad statement does not hide the
    // others). The rows read before a fault are kept.
    static PriceTable read(std::string_view text, std::vector<Issue>& issues);
    // The table when it has no fault; else nothing, and `error` (when given) holds every
    // fault as "file:line: message" lines, `file` being the name to show.
    static std::optional<PriceTable> parse(std::string_view text, std::string_view file,
                                           std::string* error = nullptr);
    // "file:line: message", or "file: message" for the whole table.
    static std::string describe(std::string_view file, const Issue& issue);
    // The row's entry for `floor`; 0 when the floor is outside the row.
    static int entry(const Row& row, int floor);
};

}  // namespace game
