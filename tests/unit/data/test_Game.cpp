/*
 * Pins the general helpers of Game: filling text templates, saturating addition, number
 * formatting, building JSON values, shuffling and anchor names. Most are plain functions from
 * input to result; the shuffle draws random numbers and so needs a harness. Odd input gives a
 * defined result, such as an empty text or the upper left anchor.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>

#include "Harness.h"
#include "game/data/Game.h"

using game::Game;

namespace {
std::vector<std::string> V(std::initializer_list<const char*> v) {
    // The braces select the iterator-pair constructor, because these pointers to const char*
    // cannot themselves become strings.
    return {v.begin(), v.end()};
}
}  // namespace

// Each "]" takes the next value, and text after a "[" is dropped up to it. So "[[a]]" has two
// slots and yields "12". The mark "/n" becomes a line break in the template and in the values
// alike.
TEST(Game, CombineFillsSlotsInOrderWhateverTheyHold) {
    struct Case {
        const char* templ;
        std::vector<std::string> values;
        const char* out;
    };
    const Case cases[] = {
        {"[0] has [1]", V({"5", "ABC"}), "5 has ABC"},
        {"Total:/n[x]", V({"7"}), "Total:\n7"},
        {"[a] and [b]", V({"3", "4"}), "3 and 4"},
        {"Pay [money] to [name]", V({"1,200", "the bank"}), "Pay 1,200 to the bank"},
        // A value holding "/" fills one slot; it is never split again.
        {"From [d] to [e]", V({"2012/1/1", "2012/2/1"}), "From 2012/1/1 to 2012/2/1"},
        {"[who] drew [cards]", V({"Ann/Bo", "3/7"}), "Ann/Bo drew 3/7"},
        // A "]" with no "[" also takes a value; text inside brackets is dropped.
        {"x] y [ignored text]", V({"1", "2"}), "x1 y 2"},
        // An unclosed "[" drops the rest; missing values fill as "".
        {"[a] [b] [c", V({"1"}), "1  "},
        {"no slots/nhere", V({"9"}), "no slots\nhere"},
        {"[a][b]", V({}), ""},
        {"[[a]]", V({"1", "2"}), "12"},
        {"[a]", V({"line/nbreak"}), "line\nbreak"},
    };
    for (const Case& c : cases) EXPECT_EQ(Game::combine(c.templ, c.values), c.out) << c.templ;
}

// The template ends at the first "//", and the values after the last one are split at each "/". A
// value containing "/" therefore needs combine, which takes its values as a list.
TEST(Game, ParseSysStringReadsTheStoredJoinedForm) {
    EXPECT_EQ(Game::parseSysString("plain/ntext"), "plain\ntext");
    EXPECT_EQ(Game::parseSysString("[a] and [b]//3/4"), "3 and 4");
    // Values come after the last "//"; the parts between are ignored.
    EXPECT_EQ(Game::parseSysString("[a]//x//5"), "5");
    EXPECT_EQ(Game::parseSysString("[a] [b]//1"), "1 ");  // a missing value is empty
    EXPECT_EQ(Game::parseSysString("[a]//"), "");
    EXPECT_EQ(Game::parseSysString("no slot//7"), "no slot");
}

TEST(Game, PlusIntSaturatesBothWays) {
    const int max = std::numeric_limits<int>::max();
    const int min = std::numeric_limits<int>::min();
    EXPECT_EQ(Game::plusInt(2147483000, 1000), max);
    EXPECT_EQ(Game::plusInt(-5, 3), -2);
    EXPECT_EQ(Game::plusInt(0, max), max);
    EXPECT_EQ(Game::plusInt(-2147483000, -1000), min);
    EXPECT_EQ(Game::plusInt(min, -1), min);
    // Opposite signs cannot overflow: 2147483647 - 2147483648 = -1.
    EXPECT_EQ(Game::plusInt(max, min), -1);
}

// Thousands are grouped and at most two decimals kept, without trailing zeros. 0.125 is exact in
// binary, so it is a true tie and shows that halves round up; 1.999 carries over to 2.
TEST(Game, NumberCommaFormat) {
    struct Case {
        double in;
        const char* out;
    };
    for (const Case& c : {Case{1234567.891, "1,234,567.89"},
                          {1000, "1,000"},
                          {0.5, "0.5"},
                          {0, "0"},
                          {999, "999"},
                          {-1234.5, "-1,234.5"},
                          {0.125, "0.13"},
                          {12.3, "12.3"},
                          {1.999, "2"},
                          {1e15, "1,000,000,000,000,000"},
                          {0.004, "0"}})
        EXPECT_EQ(Game::numberCommaFormat(c.in), c.out) << c.in;
}

TEST(Game, IntLists) {
    const std::vector<int> ints{3, -1, 20};
    EXPECT_EQ(Game::intToStringList(ints), V({"3", "-1", "20"}));
    EXPECT_EQ(Game::intToString(ints), "3,-1,20");
    EXPECT_EQ(Game::intToString({}), "");
}

TEST(Game, ArrayAndHashBuilders) {
    const engine::JsonValue list = Game::arrayWithObjects(1, "two", true);
    EXPECT_EQ(engine::dump(list), R"([1,"two",true])");
    // Arguments come as value, then key. The repeated k1 keeps its last value, v3.
    const engine::JsonValue table = Game::hashWithObjects("v1", "k1", 2, "k2", "v3", "k1");
    EXPECT_EQ(engine::dump(table), R"({"k1":"v3","k2":2})");
    engine::LogCapture log;
    // A last value without a key is dropped and logged, and the pairs before it are kept.
    EXPECT_EQ(engine::dump(Game::hashWithObjects("v", "k", "orphan")), R"({"k":"v"})");
    EXPECT_TRUE(log.contains("no key"));
}

// Three items have 6 orders, so 6000 trials should give about 1000 each. The allowed band of 200
// either way is nearly seven standard deviations wide, and the fixed seed makes the run
// repeatable.
TEST(Game, RandWashIsAPermutationAndUniform) {
    test::Harness h(test::HarnessOptions{.seed = 11, .openStores = false});
    EXPECT_EQ(Game::randWash(1), (std::vector<int>{0}));
    EXPECT_TRUE(Game::randWash(0).empty());
    EXPECT_TRUE(Game::randWash(-4).empty());
    std::map<std::vector<int>, int> counts;
    const int trials = 6000;
    for (int i = 0; i < trials; ++i) {
        const std::vector<int> p = Game::randWash(3);
        EXPECT_EQ(std::set<int>(p.begin(), p.end()), (std::set<int>{0, 1, 2}));
        ++counts[p];
    }
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [perm, n] : counts) {
        EXPECT_GT(n, trials / 6 - 200);
        EXPECT_LT(n, trials / 6 + 200);
    }
}

TEST(Game, AnchorNames) {
    using engine::TextAnchor;
    EXPECT_EQ(Game::toTextAnchor_from("arc_bc"), TextAnchor::LowerCenter);
    EXPECT_EQ(Game::toTextAnchor_from("arc_cr"), TextAnchor::MiddleRight);
    EXPECT_EQ(Game::toTextAnchor_from("arc_tl"), TextAnchor::UpperLeft);
    EXPECT_EQ(Game::toTextAnchor_from("x_bc"), TextAnchor::UpperLeft);  // the whole name must match
    EXPECT_EQ(Game::toTextAnchor_from(""), TextAnchor::UpperLeft);
    // The offset reads only the last two letters.
    const game::CGPoint bc = Game::arc_origin("arc_bc", 100, 40);
    EXPECT_EQ(bc.x, 50);
    EXPECT_EQ(bc.y, 40);
    const game::CGPoint cr = Game::arc_origin("anything_cr", 100, 40);
    EXPECT_EQ(cr.x, 100);
    EXPECT_EQ(cr.y, 20);
    const game::CGPoint tl = Game::arc_origin("arc_tl", 100, 40);
    EXPECT_EQ(tl.x, 0);
    EXPECT_EQ(tl.y, 0);
    // A name shorter than two letters gives no offset.
    EXPECT_EQ(Game::arc_origin("c", 100, 40).x, 0);
}

// The first dot stays and the third part is joined to the second, so 1.2.3 becomes 1.23; a fourth
// part is dropped. The result is still text, and empty text stays empty.
TEST(Game, StringToFloatRepairsVersionTexts) {
    EXPECT_EQ(Game::stringToFloat("1.2.3"), "1.23");
    EXPECT_EQ(Game::stringToFloat("1.5"), "1.5");
    EXPECT_EQ(Game::stringToFloat("1.2.3.4"), "1.23");
    EXPECT_EQ(Game::stringToFloat("7"), "7");
    EXPECT_EQ(Game::stringToFloat(""), "");
}
