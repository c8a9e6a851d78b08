#pragma once
// A map's price table ("price_" + map word): statements "NAME = { {n, n, ...}, ... };" with
// blanks, tabs and line feeds allowed anywhere. The game strips the white space, splits at
// ";", drops "=", "}," and "}" and splits the rest at "{", which accepts much that is not
// meant; this reader holds the file to the grammar above so that what the game reads is
// what the writer wrote, and reports each fault with its line.
//
// The statements ID_LAND_COST and ID_LAND_FEE must both be there, once each, with the same
// number of rows; a row holds one whole number from 0 to 2^31-1 for each floor 0 to 5 (a
// missing floor would read as 0: free to build, and no toll).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Issue.h"
#include "TextFile.h"

namespace rescheck {

class PriceTable {
public:
    static constexpr std::size_t kFloors = 6;  // floors 0 to 5

    struct Row {
        std::vector<std::int32_t> values;
        int line = 0;  // line of the row's "{"
    };

    // Reads `file`; every fault goes to `issues`. The rows read so far are kept.
    static PriceTable parse(const TextFile& file, std::vector<Issue>& issues);

    const std::vector<Row>& cost() const { return cost_; }  // ID_LAND_COST, by land id
    const std::vector<Row>& fee() const { return fee_; }    // ID_LAND_FEE, by land id
    bool complete() const { return hasCost_ && hasFee_; }

private:
    std::vector<Row> cost_, fee_;
    bool hasCost_ = false, hasFee_ = false;
};

}  // namespace rescheck
