/*
 * Turns the text of a price table into cost and fee rows, collecting faults instead of stopping at
 * the first. The text is first stripped of blanks, with a line number kept for each character
 * left, and a cursor then moves over the result, one statement per turn of the main loop. Each
 * fault inside a statement skips to the next ";", so every turn moves forward and the loop ends.
 * The strict entry point runs the same reading and gives up the table if a single fault was
 * collected.
 */
#include "game/map/PriceTable.h"

#include <charconv>

namespace game {

namespace {

// The text without blanks, tabs, carriage returns and line feeds, each character with the
// line it came from.
struct Compact {
    // Both members grow together: lines[i] is the line of text[i], so anything that adds to one
    // must add to the other.
    std::string text;
    std::vector<int> lines;
};

Compact compact(std::string_view bytes) {
    Compact c;
    int line = 1;
    for (const char ch : bytes) {
        if (ch == '\n') {
            ++line;
            continue;
        }
        if (ch == ' ' || ch == '\t' || ch == '\r') continue;
        c.text.push_back(ch);
        c.lines.push_back(line);
    }
    return c;
}

class Reader {
public:
    // Holds references only, so the compacted text and the issue list must outlive the reader.
    Reader(const Compact& c, std::vector<PriceTable::Issue>& issues) : c_(c), issues_(issues) {}

    bool atEnd() const { return pos_ >= c_.text.size(); }
    // The '\0' at the end matches no character the grammar asks for, so take() fails there and the
    // position never passes the text.
    char peek() const { return atEnd() ? '\0' : c_.text[pos_]; }
    int line() const {
        if (c_.lines.empty()) return 1;
        return c_.lines[pos_ < c_.lines.size() ? pos_ : c_.lines.size() - 1];
    }
    bool take(char ch) {
        if (peek() != ch) return false;
        ++pos_;
        return true;
    }
    void fail(const std::string& what) { issues_.push_back({line(), what}); }
    // For faults noticed only after the position has moved beyond the place to report.
    void failAt(int line, const std::string& what) { issues_.push_back({line, what}); }
    // Skips to just past the next ";" so that one bad statement does not hide the others.
    void recover() {
        while (!atEnd() && c_.text[pos_] != ';') ++pos_;
        if (!atEnd()) ++pos_;
    }
    std::string name() {
        std::string n;
        while (!atEnd()) {
            const char ch = peek();
            if (!(ch == '_' || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                  (ch >= '0' && ch <= '9')))
                break;
            n.push_back(ch);
            ++pos_;
        }
        return n;
    }
    // A whole number 0..INT32_MAX.
    bool number(std::int32_t& out) {
        // The digits are found first and converted after. A "-" is not consumed, which lets
        // readRow() see it and word its message.
        const std::size_t start = pos_;
        while (!atEnd() && peek() >= '0' && peek() <= '9') ++pos_;
        if (pos_ == start) return false;
        const char* first = c_.text.data() + start;
        const char* last = c_.text.data() + pos_;
        const auto [ptr, ec] = std::from_chars(first, last, out);
        // 2147483648 does not fit and ends here; going back to the first digit makes the caller
        // report the line where the number starts.
        if (ec != std::errc() || ptr != last) {
            pos_ = start;
            return false;
        }
        return true;
    }

private:
    const Compact& c_;
    std::vector<PriceTable::Issue>& issues_;
    std::size_t pos_ = 0;
};

// "{" n ("," n)* "}", the opening brace already taken.
bool readRow(Reader& r, PriceTable::Row& row) {
    // Expects an empty row, since values are appended. A comma must be followed by a number, so
    // "{1,2,}" is a fault, unlike a final comma in the list of rows.
    for (;;) {
        std::int32_t v = 0;
        if (!r.number(v)) {
            r.fail(r.peek() == '-' ? "a price is negative"
                                   : "expected a whole number from 0 to 2147483647 in the row");
            return false;
        }
        row.values.push_back(v);
        if (r.take(',')) continue;
        if (r.take('}')) break;
        r.fail("expected \",\" or \"}\" after a number in the row");
        return false;
    }
    // Counted only after the closing brace, so the message can give the full count: "{1,2,3}" is
    // reported as 3 values.
    if (row.values.size() != PriceTable::kFloors) {
        r.failAt(row.line, "the row has " + std::to_string(row.values.size()) +
                               " values; it needs one for each floor 0 to 5, six in all");
        return false;
    }
    return true;
}

}  // namespace

PriceTable PriceTable::read(std::string_view text, std::vector<Issue>& issues) {
    PriceTable table;
    const Compact c = compact(text);
    Reader r(c, issues);
    bool hasCost = false, hasFee = false;
    int wholeStatements = 0;  // read to their ";" without a fault
    while (!r.atEnd()) {
        const int statementLine = r.line();
        const std::string name = r.name();
        if (name.empty()) {
            r.fail("expected a statement name such as ID_LAND_COST");
            r.recover();
            continue;
        }
        std::vector<Row>* rows = nullptr;
        bool* seen = nullptr;
        if (name == "ID_LAND_COST") {
            rows = &table.cost;
            seen = &hasCost;
        } else if (name == "ID_LAND_FEE") {
            rows = &table.fee;
            seen = &hasFee;
        } else {
            r.failAt(statementLine, "unknown statement \"" + name +
                                        "\"; a price table holds ID_LAND_COST and ID_LAND_FEE");
            r.recover();
            continue;
        }
        // The flag is set before the rest of the statement is read. A broken first statement
        // therefore still counts as given: it is not also reported as missing, and a second one is
        // a duplicate.
        if (*seen) {
            r.failAt(statementLine, name + " is given twice");
            r.recover();
            continue;
        }
        *seen = true;
        if (!r.take('=') || !r.take('{')) {
            r.fail("expected \"= {\" after " + name);
            r.recover();
            continue;
        }
        bool ok = true;
        for (;;) {
            // An empty list "{}" ends here at once and leaves no rows.
            if (r.take('}')) break;  // also after a final ",": "{...}, }"
            if (!r.take('{')) {
                r.fail("expected \"{\" to start a row or \"}\" to end " + name);
                ok = false;
                break;
            }
            // Tested before a row is read, so 4096 rows pass and the opening brace of the next one
            // is the fault.
            if (rows->size() == kMaxRows) {
                r.fail(name + " has more than " + std::to_string(kMaxRows) + " rows");
                ok = false;
                break;
            }
            Row row;
            row.line = r.line();
            if (!readRow(r, row)) {
                ok = false;
                break;
            }
            // Only rows with all six values get here; a faulty one is dropped and ends the
            // statement, so the rows kept still have their land number as index.
            rows->push_back(std::move(row));
            if (r.take(',')) continue;
            if (r.take('}')) break;
            r.fail("expected \",\" or \"}\" after a row");
            ok = false;
            break;
        }
        if (!ok) {
            r.recover();
            continue;
        }
        if (!r.take(';')) {
            r.fail("expected \";\" after the rows of " + name);
            r.recover();
            continue;
        }
        // Duplicates never reach this, so a count of 2 means one whole cost and one whole fee
        // statement.
        ++wholeStatements;
    }
    if (!hasCost) issues.push_back({0, "has no ID_LAND_COST statement"});
    if (!hasFee) issues.push_back({0, "has no ID_LAND_FEE statement"});
    // Tells only that both names appeared; their rows may still have faults, which `issues` shows.
    table.complete = hasCost && hasFee;
    // Row counts are compared only when both statements read whole: after a fault the
    // count says nothing more.
    if (wholeStatements == 2 && table.cost.size() != table.fee.size())
        issues.push_back({0, "ID_LAND_COST has " + std::to_string(table.cost.size()) +
                                 " rows but ID_LAND_FEE has " + std::to_string(table.fee.size())});
    return table;
}

// `error` is written only on failure, where its old text is replaced; the lines are joined by '\n'
// with none at the end.
std::optional<PriceTable> PriceTable::parse(std::string_view text, std::string_view file,
                                            std::string* error) {
    std::vector<Issue> issues;
    PriceTable table = read(text, issues);
    if (issues.empty()) return table;
    if (error != nullptr) {
        error->clear();
        for (const Issue& issue : issues) {
            if (!error->empty()) *error += '\n';
            *error += describe(file, issue);
        }
    }
    return std::nullopt;
}

std::string PriceTable::describe(std::string_view file, const Issue& issue) {
    std::string out(file);
    if (issue.line > 0) out += ":" + std::to_string(issue.line);
    return out + ": " + issue.message;
}

// For a six-value row, floor 5 gives the last value, while -1 and 6 give 0.
int PriceTable::entry(const Row& row, int floor) {
    if (floor < 0 || static_cast<std::size_t>(floor) >= row.values.size()) return 0;
    return row.values[static_cast<std::size_t>(floor)];
}

}  // namespace game
