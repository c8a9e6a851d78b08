/*
 * Turns a price table's text into rows kept as comma-separated strings, and reads single numbers
 * from a row on demand. parse fills a local table and returns it after the whole text is read, so
 * too many rows yield no partial table. Numbers stay unchecked until entry reads them, where a bad
 * one counts as 0.
 */
#include "game/data/PriceTable.h"

#include <cstdint>

#include "engine/core/TextUtil.h"
#include "game/data/TextTable.h"

namespace game {

namespace {

// what must not be empty: an empty match would leave start where it is and the loop would not end.
std::string removeAll(std::string s, std::string_view what) {
    std::string out;
    out.reserve(s.size());
    std::size_t start = 0;
    while (true) {
        const std::size_t at = s.find(what, start);
        if (at == std::string::npos) {
            out.append(s, start, std::string::npos);
            return out;
        }
        out.append(s, start, at - start);
        start = at + what.size();
    }
}

}  // namespace

std::optional<PriceTable> PriceTable::parse(std::string_view text, std::string* error) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') compact.push_back(c);

    PriceTable table;
    for (const std::string& raw : TextTable::splitAt(compact, ";")) {
        std::string statement = removeAll(raw, "=");
        // This must run before the bare "}" is removed, or rows would keep a trailing comma.
        // "ID_LAND_COST{{1,2},{3,4}}" becomes "ID_LAND_COST{{1,2{3,4", which splits into the name,
        // an empty part, "1,2" and "3,4".
        statement = removeAll(std::move(statement), "},");
        statement = removeAll(std::move(statement), "}");
        std::vector<std::string> parts = TextTable::splitAt(statement, "{");
        const std::string name = parts.front();
        std::vector<std::string>* target = nullptr;
        if (name.starts_with("ID_LAND_COST"))
            target = &table.cost;
        else if (name.starts_with("ID_LAND_FEE"))
            target = &table.fee;
        if (target == nullptr) continue;
        std::vector<std::string> rows;
        bool droppedEmpty = false;
        for (std::size_t i = 1; i < parts.size(); ++i) {
            // The first empty part comes from the outer brace. Later empty ones stay as rows, so
            // the row index still matches the land id.
            if (!droppedEmpty && parts[i].empty()) {
                droppedEmpty = true;
                continue;
            }
            rows.push_back(std::move(parts[i]));
        }
        if (rows.size() > kMaxRows) {
            if (error != nullptr)
                *error = name + " has " + std::to_string(rows.size()) + " rows, more than " +
                         std::to_string(kMaxRows);
            return std::nullopt;
        }
        *target = std::move(rows);
    }
    return table;
}

int PriceTable::entry(std::string_view row, int floor) {
    if (floor < 0) return 0;
    std::size_t start = 0;
    // For row "10,20,30" and floor 1 the loop stops with start at 3, and the part read is "20".
    for (int f = 0; f < floor; ++f) {
        const std::size_t comma = row.find(',', start);
        if (comma == std::string_view::npos) return 0;
        start = comma + 1;
    }
    std::size_t end = row.find(',', start);
    if (end == std::string_view::npos) end = row.size();
    const std::string_view part = row.substr(start, end - start);
    return engine::parseWholeInt(part).value_or(0);
}

}  // namespace game
