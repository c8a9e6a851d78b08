// Fuzz target of the price table reader: any text either gives the cost and fee rows or
// an error text (a statement of too many rows). Rows are bounded in number and hold no
// blank, brace, "=" or ";"; every entry of a row reads as the comma-separated part of that
// floor when it is a whole number in range, and as 0 otherwise.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "game/data/PriceTable.h"

namespace {

using fuzz::check;

// The entry as the format defines it, read independently: an optional '-', then digits.
int expectedEntry(std::string_view row, int floor) {
    if (floor < 0) return 0;
    std::size_t start = 0;
    for (int f = 0; f < floor; ++f) {
        const std::size_t comma = row.find(',', start);
        if (comma == std::string_view::npos) return 0;
        start = comma + 1;
    }
    const std::size_t end = std::min(row.find(',', start), row.size());
    std::string_view part = row.substr(start, end - start);
    const bool negative = part.starts_with('-');
    if (negative) part.remove_prefix(1);
    if (part.empty()) return 0;
    std::int64_t v = 0;
    for (char c : part) {
        if (c < '0' || c > '9') return 0;
        v = v * 10 + (c - '0');
        if (v > std::int64_t{std::numeric_limits<int>::max()} + 1) return 0;
    }
    if (negative) v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(v);
}

void checkRows(const std::vector<std::string>& rows) {
    check(rows.size() <= game::PriceTable::kMaxRows);
    for (const std::string& row : rows) {
        check(row.find_first_of(" \t\r\n{};=") == std::string::npos);
        for (int floor = -1; floor <= 7; ++floor)
            check(game::PriceTable::entry(row, floor) == expectedEntry(row, floor));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto table = game::PriceTable::parse(text, &error);
    if (!table) {
        check(!error.empty());
        return 0;
    }
    check(error.empty());
    checkRows(table->cost);
    checkRows(table->fee);
    // The entry reader takes any row, not only one the table reader made.
    for (int floor = -1; floor <= 3; ++floor)
        check(game::PriceTable::entry(text, floor) == expectedEntry(text, floor));
    return 0;
}
