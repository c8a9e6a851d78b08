#pragma once
// The map's own text tables, as far as the compiler checks them: the price table
// "price_" + word (one cost and one fee row per land number) and the land names
// "LandName_" + word in every language folder (one line per land number).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mapc {

struct MapTables {
    int lands = -1;                   // the land count the tables agree on, -1 when unknown
    std::vector<std::string> notes;   // tables not found (not checked)
    std::vector<std::string> errors;  // tables that disagree or do not parse
};

// Reads the tables of `word` under `textDir` (laid out like the resource folder "text/":
// price tables at the top, names in the "*.lproj" language folders). The price table is
// read by the game's reader (game::PriceTable); each of its faults is one error.
MapTables readMapTables(const std::filesystem::path& textDir, std::string_view word);

// The entries of a plain line table: its lines, without the empty one after a final line feed.
int nameLines(std::string_view text);

}  // namespace mapc
