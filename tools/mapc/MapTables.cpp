#include "MapTables.h"

#include <algorithm>
#include <optional>

#include "engine/core/FileRead.h"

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

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (const char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

bool wholeNumbers(const std::string& row) {
    if (row.empty()) return false;
    for (const std::string& n : split(row, ',')) {
        if (n.empty()) return false;
        const std::size_t start = n[0] == '-' ? 1 : 0;
        if (start == n.size() || !std::all_of(n.begin() + static_cast<long>(start), n.end(),
                                              [](char c) { return c >= '0' && c <= '9'; }))
            return false;
    }
    return true;
}

}  // namespace

bool priceRows(std::string_view text, int& costRows, int& feeRows, std::string& error) {
    costRows = feeRows = -1;
    std::string s;
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s += c;
    for (std::string statement : split(s, ';')) {
        std::string cleaned;
        for (std::size_t i = 0; i < statement.size(); ++i) {
            if (statement[i] == '=' || statement[i] == '}') {
                if (statement[i] == '}' && i + 1 < statement.size() && statement[i + 1] == ',') ++i;
                continue;
            }
            cleaned += statement[i];
        }
        auto parts = split(cleaned, '{');
        const std::string name = parts.front();
        parts.erase(parts.begin());
        const auto empty = std::find(parts.begin(), parts.end(), std::string());
        if (empty != parts.end()) parts.erase(empty);
        int* target = name.rfind("ID_LAND_COST", 0) == 0  ? &costRows
                      : name.rfind("ID_LAND_FEE", 0) == 0 ? &feeRows
                                                          : nullptr;
        if (!target) continue;
        for (const std::string& row : parts) {
            if (!wholeNumbers(row)) {
                error = name;
                error += " has a row that is not a list of whole numbers: \"" + row + "\"";
                return false;
            }
        }
        *target = static_cast<int>(parts.size());
    }
    if (costRows < 0 || feeRows < 0) {
        error = "the table lacks an ID_LAND_COST or ID_LAND_FEE statement";
        return false;
    }
    return true;
}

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
        int cost = 0, fee = 0;
        std::string error;
        if (!priceRows(price->second, cost, fee, error)) {
            out.errors.push_back(price->first.string() + ": " + error);
        } else if (cost != fee) {
            out.errors.push_back(price->first.string() + ": " + std::to_string(cost) +
                                 " cost rows but " + std::to_string(fee) + " fee rows");
        } else {
            out.lands = cost;
        }
    } else {
        out.notes.push_back("no price table price_" + w + " under " + textDir.string() +
                            "; prices not checked");
    }

    std::error_code ec;
    std::vector<std::filesystem::path> folders;
    for (const auto& entry : std::filesystem::directory_iterator(textDir, ec))
        if (entry.is_directory() && entry.path().extension() == ".lproj")
            folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());
    bool anyNames = false;
    for (const auto& folder : folders) {
        const auto names = findTable(folder, "LandName_" + w);
        if (!names) continue;
        anyNames = true;
        const int n = nameLines(names->second);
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
