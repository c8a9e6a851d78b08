/*
 * Reads a map's price table and its land-name tables and works out the one land count they should
 * share. readMapTables takes the price table first, because its count is the one the names are
 * measured against, then goes through the language folders. A table that is not found becomes a
 * note, while a faulty or disagreeing one becomes an error.
 */
#include "MapTables.h"

#include <algorithm>
#include <optional>

#include "engine/core/FileRead.h"
#include "game/map/PriceTable.h"

namespace mapc {

namespace {

constexpr std::uintmax_t kMaxTableBytes = 1u << 20;

// The table's text; nothing when it is missing, not a regular file, unreadable or too large
// (the caller then tries the other name).
std::optional<std::string> readFile(const std::filesystem::path& p) {
    std::string text;
    std::string error;
    if (!engine::readFileBounded(p, kMaxTableBytes, text, error)) return std::nullopt;
    return text;
}

// The table under its exact name, else with ".txt" (the resource tree tries both).
std::optional<std::pair<std::filesystem::path, std::string>> findTable(
    const std::filesystem::path& dir, const std::string& name) {
    for (const std::string& n : {name, name + ".txt"}) {
        if (auto text = readFile(dir / n)) return std::make_pair(dir / n, std::move(*text));
    }
    return std::nullopt;
}

}  // namespace

// Examples: "a\nb" and "a\nb\n" both give 2, while "a\n\n" gives 2 because only the last line feed
// is discounted.
int nameLines(std::string_view text) {
    if (text.empty()) return 0;
    int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (text.back() == '\n') --lines;
    return lines;
}

MapTables readMapTables(const std::filesystem::path& textDir, std::string_view word) {
    MapTables out;
    const std::string w(word);
    if (auto price = findTable(textDir, "price_" + w)) {
        std::vector<game::PriceTable::Issue> faults;
        const game::PriceTable table = game::PriceTable::read(price->second, faults);
        for (const auto& fault : faults)
            out.errors.push_back(game::PriceTable::describe(price->first.string(), fault));
        // A table with faults does not set the count, so its row number cannot make sound name
        // tables look wrong.
        if (faults.empty()) out.lands = static_cast<int>(table.cost.size());
    } else {
        out.notes.push_back("no price table price_" + w + " under " + textDir.string() +
                            "; prices not checked");
    }

    std::error_code ec;
    std::vector<std::filesystem::path> folders;
    for (const auto& entry : std::filesystem::directory_iterator(textDir, ec))
        if (entry.is_directory() && entry.path().extension() == ".lproj")
            folders.push_back(entry.path());
    // Directory order is unspecified. Sorting fixes the order of the errors and which folder sets
    // the count below.
    std::sort(folders.begin(), folders.end());
    bool anyNames = false;
    for (const auto& folder : folders) {
        const auto names = findTable(folder, "LandName_" + w);
        if (!names) continue;
        anyNames = true;
        const int n = nameLines(names->second);
        // Without a usable price table, the first name table found sets the count for the folders
        // after it.
        if (out.lands < 0) {
            out.lands = n;
        } else if (n != out.lands) {
            out.errors.push_back(names->first.string() + ": " + std::to_string(n) +
                                 " land names for " + std::to_string(out.lands) + " lands");
        }
    }
    if (!anyNames)
        out.notes.push_back("no land names LandName_" + w + " under " + textDir.string() +
                            "; names not checked");
    return out;
}

}  // namespace mapc
