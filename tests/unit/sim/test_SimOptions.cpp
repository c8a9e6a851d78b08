// The simulator's command line: maps by word (any case) or number, the defaults, and the
// values refused (each refused line is also run through the binary: tools/sim, sim_refuses_*).

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "SimOptions.h"

namespace {

// Takes the arguments as a vector so that a test can pass a braced list of literals. The views own
// no text, so whatever they point at has to outlive the call.
sim::SimParse parse(std::vector<std::string_view> args, sim::SimOptions& out) {
    return sim::parseSimLine(args, out);
}

// Several spellings may lead to one level: "Hongkong" and "hongkong" both give 5, and
// "FairyIsland" and "27" both give 27.
TEST(SimOptions, MapsAreTakenByTheirWordInAnyCaseOrTheirLevelNumber) {
    const struct {
        const char* text;
        int level;
    } cases[] = {{"Taiwan", 0},     {"mini", 2},       {"AMERICA", 3}, {"Hongkong", 5},
                 {"hongkong", 5},   {"0", 0},          {"27", 27},     {"FairyIsland", 27},
                 {"southpole", 17}, {"Netherlands", 7}};
    for (const auto& c : cases) {
        const auto level = sim::parseMap(c.text);
        // Has to stop the test here, because the next line dereferences the optional.
        ASSERT_TRUE(level.has_value()) << c.text;
        EXPECT_EQ(*level, c.level) << c.text;
    }
    // The whole text has to match. 28 is just past the highest level taken above, "Taiwan " fails
    // on its trailing space, "2x" on what follows the digit, and "+2" on its sign although 2 alone
    // is a level.
    for (const char* bad : {"", "28", "-1", "Taiwan ", "hk", "map_mini", "2x", "+2"})
        EXPECT_FALSE(sim::parseMap(bad).has_value()) << '"' << bad << '"';
}

TEST(SimOptions, AWholeLineIsReadWithItsDefaults) {
    sim::SimOptions o;
    // The seed is 2^64 - 1, the largest value 64 unsigned bits hold, so reading it through a
    // signed or floating-point type would lose it.
    ASSERT_TRUE(
        parse({"--map", "Mini", "--seats", "6", "--seed", "18446744073709551615"}, o).run());
    EXPECT_EQ(o.level, 2);
    EXPECT_EQ(o.seats, 6);
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_FALSE(o.days.has_value()) << "no day limit given: a year";
    EXPECT_EQ(o.money, sim::kDefaultMoney);

    // A second, fresh object keeps values of the first line from passing as results of this one.
    // The options come in another order, and seed 0 counts as a given value, not as a missing one.
    sim::SimOptions p;
    ASSERT_TRUE(
        parse({"--days", "40", "--money", "50000", "--seed", "0", "--seats", "2", "--map", "3"}, p)
            .run());
    EXPECT_EQ(p.level, 3);
    EXPECT_EQ(p.seats, 2);
    EXPECT_EQ(p.seed, 0u);
    EXPECT_EQ(p.days, 40);
    EXPECT_EQ(p.money, 50000);
}

TEST(SimOptions, BadValuesAreRefusedWithStatusTwoAndTheirReason) {
    // Each row has one fault, and its reason is only a piece of the expected message. The numeric
    // limits are tested one step over: 18446744073709551616 is 2^64, one more than the seed
    // accepted above, and 2147483648 is 2^31, one more than a signed 32-bit integer holds.
    const struct {
        std::vector<std::string_view> args;
        const char* reason;
    } cases[] = {
        {{"--map", "Atlantis", "--seats", "4", "--seed", "1"}, "--map \"Atlantis\""},
        {{"--map", "Mini", "--seats", "1", "--seed", "1"}, "--seats \"1\""},
        {{"--map", "Mini", "--seats", "4", "--seed", "18446744073709551616"}, "--seed"},
        {{"--map", "Mini", "--seats", "4", "--seed", "1", "--days", "100001"}, "--days"},
        {{"--map", "Mini", "--seats", "4", "--seed", "1", "--money", "0"}, "--money \"0\""},
        {{"--map", "Mini", "--seats", "4", "--seed", "1", "--money", "2147483648"}, "--money"},
        {{"--map", "Mini", "--seats", "4", "--seed"}, "--seed needs a value"},
        {{"--map", "Mini", "--seed", "1"}, "--seats is required"},
        {{"--map", "Mini", "--seats", "4"}, "--seed is required"},
        {{"Mini"}, "unknown argument \"Mini\""},
    };
    for (const auto& c : cases) {
        sim::SimOptions o;
        const sim::SimParse p = sim::parseSimLine(c.args, o);
        EXPECT_EQ(p.exitCode, sim::kExitUsage) << c.reason;
        EXPECT_NE(p.error.find(c.reason), std::string::npos) << p.error;
    }
}

TEST(SimOptions, TheDealIsAListOfCardIds) {
    sim::SimOptions o;
    ASSERT_TRUE(parse({"--map", "Mini", "--seats", "4", "--seed", "1"}, o).run());
    EXPECT_FALSE(o.deal.has_value()) << "no deal: the start cards";
    // The same object is parsed into again, so each accepted list has to replace the one before:
    // after four ids, "0" must leave just {0}, not five entries.
    ASSERT_TRUE(
        parse({"--map", "Mini", "--seats", "4", "--seed", "1", "--deal", "30,7,25,44"}, o).run());
    EXPECT_EQ(o.deal, (std::vector<int>{30, 7, 25, 44}));
    ASSERT_TRUE(parse({"--map", "Mini", "--seats", "4", "--seed", "1", "--deal", "0"}, o).run());
    EXPECT_EQ(o.deal, (std::vector<int>{0}));
    // Twenty ids are accepted, and the same id may be repeated.
    const std::string twenty = "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1";
    ASSERT_TRUE(parse({"--map", "Mini", "--seats", "4", "--seed", "1", "--deal", twenty}, o).run());
    EXPECT_EQ(o.deal->size(), 20u);
    // Needs a name of its own: a view of a temporary string made inside the loop's list would
    // dangle before the loop body ran.
    const std::string twentyOne = twenty + ",2";
    for (const std::string_view bad :
         {std::string_view(""), std::string_view("51"), std::string_view("-1"),
          std::string_view("1,,2"), std::string_view("1,"), std::string_view(",1"),
          std::string_view("1;2"), std::string_view(" 1"), std::string_view(twentyOne)}) {
        // Starts without a deal on each pass, so the last check shows that a refused list leaves
        // nothing behind, not even the ids before the fault, as in "1,,2".
        sim::SimOptions q;
        const sim::SimParse p =
            parse({"--map", "Mini", "--seats", "4", "--seed", "1", "--deal", bad}, q);
        EXPECT_EQ(p.exitCode, sim::kExitUsage) << '"' << bad << '"';
        EXPECT_NE(p.error.find("--deal"), std::string::npos) << p.error;
        EXPECT_FALSE(q.deal.has_value());
    }
}

// Help succeeds without the required options, and its text arrives in the output field with exit
// code 0, not in the error field.
TEST(SimOptions, HelpIsAnsweredWithTheUsage) {
    sim::SimOptions o;
    const sim::SimParse p = parse({"--help"}, o);
    EXPECT_EQ(p.exitCode, 0);
    EXPECT_NE(p.output.find("usage: dalbrix-sim --map M --seats K --seed S"), std::string::npos);
}

}  // namespace
