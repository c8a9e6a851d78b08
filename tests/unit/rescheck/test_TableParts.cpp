// The checker's readers of one table line at a time: placeholders, holiday lines and the
// file reader's encoding checks. Whole trees are checked through the binary against the
// fixtures in tests/fixtures/rescheck.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "HolidayLine.h"
#include "Placeholders.h"
#include "TextFile.h"

using namespace rescheck;

TEST(Placeholders, CountsSlotsAndBreaksAndNamesTheFirstFault) {
    const struct {
        const char* entry;
        int slots, breaks;
        const char* fault;  // a part of the message, or nullptr when the entry is sound
    } rows[] = {
        {"plain", 0, 0, nullptr},
        {"[name] pays [amount]/nthanks", 2, 1, nullptr},
        {"a//b", 0, 0, "holds \"//\""},
        {"ends/", 0, 0, "ends with \"/\""},
        {"[open", 0, 0, "never closed"},
        {"close]", 1, 0, "without its \"[\""},
        {"[a[b]]", 2, 0, "inside another one"},
    };
    for (const auto& row : rows) {
        // A new optional for each row keeps a fault found in one entry from being taken for a
        // fault in the next.
        std::optional<std::string> error;
        const Placeholders p = Placeholders::of(row.entry, &error);
        // Counts are checked for faulty entries too. The expected slots follow the closing
        // brackets: "[open" has 0, "close]" has 1 and "[a[b]]" has 2.
        EXPECT_EQ(p.slots, row.slots) << row.entry;
        EXPECT_EQ(p.breaks, row.breaks) << row.entry;
        if (row.fault == nullptr) {
            EXPECT_FALSE(error) << row.entry << ": " << *error;
        } else {
            ASSERT_TRUE(error) << row.entry;
            EXPECT_NE(error->find(row.fault), std::string::npos) << *error;
        }
    }
    // One is written in the singular and two in the plural, so a single call covers both forms.
    EXPECT_EQ((Placeholders{1, 2}).describe(), "1 slot and 2 line breaks");
}

TEST(HolidayLine, ReadsWhatTheCalendarReadsAndRefusesTheRest) {
    std::string error;
    // The fields are name, day-off flag, type and date, split at "/"; the numbers within the date
    // are split at commas.
    const auto kite = HolidayLine::parse("Kite Day/y/0/3,5", error);
    ASSERT_TRUE(kite) << error;
    EXPECT_EQ(kite->name, "Kite Day");
    EXPECT_TRUE(kite->dayOff);
    EXPECT_EQ(kite->type, 0);
    for (const char* good :
         {"Leap/x/1/-4,30", "Mothers/y/2/5,2,1", "Last/y/3/11,6,7", "Feb/y/0/2,29"})
        EXPECT_TRUE(HolidayLine::parse(good, error)) << good << ": " << error;

    const struct {
        const char* line;
        const char* fault;
    } bad[] = {
        {"Day/y/0", "needs four fields"},
        {"/y/0/1,1", "empty name"},
        {"[Day]/y/0/1,1", "in its name"},
        {"Day//0/1,1", "empty day-off flag"},
        {"Day/y/4/1,1", "the calendar knows 0 to 3"},
        {"Day/y/0/1,x", "not a whole number"},
        {"Day/y/0/2,30", "real date"},
        {"Day/y/1/0,1", "lunisolar month"},
        {"Day/y/2/5,7,1", "week of the month"},
        {"Day/no/0/1,1", "/n"},
    };
    // Some rows sit just past a limit the good lines keep: 2,29 is accepted without a year but
    // 2,30 is not, and a type 1 month may be -4 but not 0.
    for (const auto& b : bad) {
        // The message is shared by all rows, so an old one could satisfy the search below if it
        // were not emptied.
        error.clear();
        EXPECT_FALSE(HolidayLine::parse(b.line, error)) << b.line;
        EXPECT_NE(error.find(b.fault), std::string::npos) << b.line << ": " << error;
    }
}

TEST(TextFile, SplitsAtLineFeedsAndReportsWhatTheGameWouldMisread) {
    std::vector<Issue> issues;
    const TextFile plain = TextFile::fromBytes("one\ntwo\n", "t", issues);
    EXPECT_TRUE(issues.empty());
    // Two line feeds give three lines: the text after the last feed counts as a line even when it
    // is empty.
    EXPECT_EQ(plain.lines(), (std::vector<std::string>{"one", "two", ""}));
    EXPECT_TRUE(plain.endsWithLineFeed());

    const struct {
        // A std::string can carry its length. The NUL row passes 5 explicitly, as a plain literal
        // would end at the "b".
        std::string bytes;
        int line;
        const char* fault;
    } rows[] = {
        {"\xEF\xBB\xBFone", 1, "byte order mark"},
        {"one\ntwo\r\nthree", 2, "carriage return"},
        {std::string("a\nb\0c", 5), 2, "NUL byte"},
        {"ok\n\xC3(", 2, "not valid UTF-8"},
    };
    for (const auto& row : rows) {
        issues.clear();
        const TextFile f = TextFile::fromBytes(row.bytes, "t", issues);
        // Exactly one issue is expected, so a fault must not be reported twice or set off a second
        // check; the ASSERT also guards issues[0] below.
        ASSERT_EQ(issues.size(), 1u) << row.fault;
        EXPECT_EQ(issues[0].file, "t");
        EXPECT_EQ(issues[0].line, row.line) << row.fault;
        EXPECT_NE(issues[0].message.find(row.fault), std::string::npos) << issues[0].message;
        EXPECT_EQ(f.bytes(), row.bytes);  // the lines are kept for the later checks
    }
}
