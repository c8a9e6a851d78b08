// Fuzz target of the price table reader: any text either gives a table without faults or
// at least one fault, each named "file:line: message" with a line inside the text. A table
// without faults has cost and fee rows of the same bounded number, six whole numbers from
// 0 to 2^31-1 each, and written back in the plain layout it reads the same.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "game/map/PriceTable.h"

namespace {

using fuzz::check;
using game::PriceTable;

std::string write(const PriceTable& t) {
    std::string out;
    for (const auto* rows : {&t.cost, &t.fee}) {
        out += rows == &t.cost ? "ID_LAND_COST = {\n" : "ID_LAND_FEE = {\n";
        for (const PriceTable::Row& r : *rows) {
            out += "{";
            for (std::size_t i = 0; i < r.values.size(); ++i)
                out += (i ? "," : "") + std::to_string(r.values[i]);
            out += "},\n";
        }
        out += "};\n";
    }
    return out;
}

std::vector<std::vector<std::int32_t>> values(const std::vector<PriceTable::Row>& rows) {
    std::vector<std::vector<std::int32_t>> out;
    for (const auto& r : rows) out.push_back(r.values);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int lines = 1;
    for (const char c : text) lines += c == '\n';

    std::vector<PriceTable::Issue> issues;
    const PriceTable read = PriceTable::read(text, issues);
    for (const PriceTable::Issue& issue : issues)
        check(issue.line >= 0 && issue.line <= lines && !issue.message.empty());

    std::string error;
    const auto table = PriceTable::parse(text, "f", &error);
    check(table.has_value() == issues.empty());
    if (!table) {
        check(error.starts_with("f:"));
        return 0;
    }
    check(table->cost.size() == table->fee.size());
    check(table->cost.size() <= PriceTable::kMaxRows);
    for (const auto* rows : {&table->cost, &table->fee}) {
        for (const PriceTable::Row& r : *rows) {
            check(r.values.size() == PriceTable::kFloors);
            check(r.line >= 1 && r.line <= lines);
            for (const std::int32_t v : r.values) check(v >= 0);
        }
    }
    const auto again = PriceTable::parse(write(*table), "f");
    check(again.has_value());
    check(values(again->cost) == values(read.cost) && values(again->fee) == values(read.fee));
    return 0;
}
