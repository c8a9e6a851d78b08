/*
 * Reads the two price statements of a table and reports what is wrong with them. parse strips the
 * blanks with compact, then moves one Reader over the result, statement by statement, with readRow
 * taking the rows. After a fault it skips past the next ";" and goes on, so one run can report
 * several problems. The checks on the file as a whole come after the loop, and the table is
 * returned even when issues were found.
 */
#include "PriceTable.h"

#include <charconv>

namespace rescheck {

namespace {

// The file without blanks, tabs and line feeds, as the game sees it, each character with
// the line it came from.
struct Compact {
    // Runs in step with `lines`: lines[i] is the source line of text[i], so a character must be
    // added to both.
    std::string text;
    std::vector<int> lines;
};

// Blanks vanish inside tokens as well, so "1 000" is read as 1000. A carriage return is not
// dropped.
Compact compact(const std::string& bytes) {
    Compact c;
    int line = 1;
    for (const char ch : bytes) {
        if (ch == '\n') {
            ++line;
            continue;
        }
        if (ch == ' ' || ch == '\t') continue;
        c.text.push_back(ch);
        c.lines.push_back(line);
    }
    return c;
}

// A cursor over the compact text. take and number leave the position alone when they do not match,
// so a following fail reports the line of the offending character.
class Reader {
public:
    Reader(const Compact& c, const std::string& file, std::vector<Issue>& issues)
        : c_(c), file_(file), issues_(issues) {}

    bool atEnd() const { return pos_ >= c_.text.size(); }
    // The '\0' at the end matches no character the parser asks for, so take needs no bounds check
    // of its own.
    char peek() const { return atEnd() ? '\0' : c_.text[pos_]; }
    int line() const {
        if (c_.lines.empty()) return 1;
        // Past the end the last character's line is used, so a missing final ";" is reported where
        // the text stops.
        return c_.lines[pos_ < c_.lines.size() ? pos_ : c_.lines.size() - 1];
    }
    bool take(char ch) {
        if (peek() != ch) return false;
        ++pos_;
        return true;
    }
    void fail(const std::string& what) { issues_.push_back({file_, line(), what}); }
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
        // Only digits are collected, so a sign is refused here. from_chars then catches overflow:
        // 2147483647 passes, while 2147483648 fails and the position goes back to its first digit.
        const std::size_t start = pos_;
        while (!atEnd() && peek() >= '0' && peek() <= '9') ++pos_;
        if (pos_ == start) return false;
        const char* first = c_.text.data() + start;
        const char* last = c_.text.data() + pos_;
        const auto [ptr, ec] = std::from_chars(first, last, out);
        if (ec != std::errc() || ptr != last) {
            pos_ = start;
            return false;
        }
        return true;
    }

private:
    // Held by reference, so the compact text must outlive the reader.
    const Compact& c_;
    const std::string& file_;
    std::vector<Issue>& issues_;
    std::size_t pos_ = 0;
};

// "{" n ("," n)* "}", the opening brace already taken.
bool readRow(Reader& r, PriceTable::Row& row) {
    for (;;) {
        std::int32_t v = 0;
        // A number is required after the brace and after each comma, so "{}" and "{1,}" are both
        // faults, unlike in the list of rows.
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
    if (row.values.size() != PriceTable::kFloors) {
        // A missing floor would price at 0: that floor would be free to build and charge
        // no toll.
        r.fail("the row has " + std::to_string(row.values.size()) +
               " values; it needs one for each floor 0 to 5, six in all");
        return false;
    }
    return true;
}

}  // namespace

PriceTable PriceTable::parse(const TextFile& file, std::vector<Issue>& issues) {
    PriceTable table;
    const Compact c = compact(file.bytes());
    Reader r(c, file.name(), issues);
    while (!r.atEnd()) {
        // Taken before name() moves on, as the statement's end may lie on a later line than its
        // start.
        const int statementLine = r.line();
        const std::string name = r.name();
        if (name.empty()) {
            r.fail("expected a statement name such as ID_LAND_COST");
            // name() took nothing, so without this skip the loop would stay on the same character
            // forever.
            r.recover();
            continue;
        }
        std::vector<Row>* rows = nullptr;
        // Set as soon as the name is known, before the rows are read, so a broken statement is not
        // also reported as missing.
        bool* seen = nullptr;
        if (name == "ID_LAND_COST") {
            rows = &table.cost_;
            seen = &table.hasCost_;
        } else if (name == "ID_LAND_FEE") {
            rows = &table.fee_;
            seen = &table.hasFee_;
        } else {
            issues.push_back({file.name(), statementLine,
                              "unknown statement \"" + name +
                                  "\"; a price table holds ID_LAND_COST and ID_LAND_FEE"});
            r.recover();
            continue;
        }
        // The first statement stands and the rows of the second are skipped.
        if (*seen) {
            issues.push_back({file.name(), statementLine, name + " is given twice"});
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
            // Tested before each row, so a list with no rows, "{}", is accepted too.
            if (r.take('}')) break;  // also after a final ",": "{...}, }"
            if (!r.take('{')) {
                r.fail("expected \"{\" to start a row or \"}\" to end " + name);
                ok = false;
                break;
            }
            Row row;
            // The brace is already taken, so this is the line of the first value, even if the
            // brace stands on the line above.
            row.line = r.line();
            if (!readRow(r, row)) {
                ok = false;
                break;
            }
            // Rows read before a faulty one stay in the table.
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
        }
    }
    if (!table.hasCost_) issues.push_back({file.name(), 0, "has no ID_LAND_COST statement"});
    if (!table.hasFee_) issues.push_back({file.name(), 0, "has no ID_LAND_FEE statement"});
    if (table.complete() && table.cost_.size() != table.fee_.size())
        issues.push_back({file.name(), 0,
                          "ID_LAND_COST has " + std::to_string(table.cost_.size()) +
                              " rows but ID_LAND_FEE has " + std::to_string(table.fee_.size())});
    return table;
}

}  // namespace rescheck
