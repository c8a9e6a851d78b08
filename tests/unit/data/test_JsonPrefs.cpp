/*
 * Checks how typed values are read back from saved JSON arrays. A record is stored under a key,
 * loaded as a list and walked by a cursor that each Next call moves on by one item, so reads must
 * follow the writing order. Running past the end gives defaults and is no damage, while an item of
 * the wrong kind gives a default and marks the cursor damaged. A record that is absent, unreadable
 * or not an array gives no list at all.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "game/data/JsonPrefs.h"

using game::JsonPrefs;

namespace {

class JsonPrefsTest : public datatest::DataTest {};

// The result is dereferenced without a check, so the text must be valid JSON.
engine::JsonValue parsed(const char* text) {
    return *engine::parseJson(text);
}

}  // namespace

TEST_F(JsonPrefsTest, ARecordReadsBackInWritingOrderWithDefaultsPastTheEnd) {
    engine::JsonValue list = engine::JsonValue::array();
    list.push_back("7.0");
    list.push_back(3);
    // The nested array is one item of the record, so a single NextIntArray call reads all of it.
    list.push_back(JsonPrefs::ConvertArray(std::vector<int>{1, 2}));
    list.push_back(-1);
    list.push_back(true);
    JsonPrefs::SetArrayList("saveGameId[1]", list);

    const auto back = JsonPrefs::GetArrayList("saveGameId[1]");
    ASSERT_TRUE(back);
    JsonPrefs::Cursor c(*back);
    EXPECT_EQ(JsonPrefs::NextString(c), "7.0");
    EXPECT_EQ(JsonPrefs::NextInt(c), 3);
    EXPECT_EQ(JsonPrefs::NextIntArray(c), (std::vector<int>{1, 2}));
    EXPECT_EQ(JsonPrefs::NextInt(c), -1);
    EXPECT_TRUE(JsonPrefs::NextBool(c));
    // Past the end: the defaults, and no damage.
    EXPECT_EQ(JsonPrefs::NextInt(c), 0);
    EXPECT_FALSE(JsonPrefs::NextBool(c));
    EXPECT_EQ(JsonPrefs::NextString(c), "");
    EXPECT_EQ(JsonPrefs::NextArray(c), nullptr);
    EXPECT_FALSE(JsonPrefs::NextIntArray(c));
    EXPECT_FALSE(c.damaged());
}

TEST_F(JsonPrefsTest, ItemsAreReadThroughTheirTextForm) {
    const engine::JsonValue list = parsed(R"(["12", 7.0, "tRuE", "False", null, 5, [3, "4"]])");
    JsonPrefs::Cursor c(list);
    EXPECT_EQ(JsonPrefs::NextInt(c), 12);  // a number written as text
    EXPECT_EQ(JsonPrefs::NextInt(c), 7);   // a whole double reads as "7"
    EXPECT_TRUE(JsonPrefs::NextBool(c));   // any letter case
    EXPECT_FALSE(JsonPrefs::NextBool(c));
    EXPECT_EQ(JsonPrefs::NextString(c), "");  // null
    EXPECT_EQ(JsonPrefs::NextString(c), "5");
    EXPECT_EQ(JsonPrefs::NextIntArray(c), (std::vector<int>{3, 4}));
    EXPECT_FALSE(c.damaged());
}

TEST_F(JsonPrefsTest, AnItemOfTheWrongKindReadsAsTheDefaultAndMarksTheCursorDamaged) {
    struct Case {
        const char* list;
        int which;  // 0 NextInt, 1 NextBool, 2 NextArray, 3 NextIntArray
    };
    // The items fail for different reasons: 7.5 is not whole, 99999999999 does not fit an int, the
    // number 1 is no bool, and an array written as text is not unpacked.
    for (const Case& k : {Case{R"([7.5])", 0},
                          {R"(["seven"])", 0},
                          {R"([true])", 0},
                          {R"(["99999999999"])", 0},
                          {R"([1])", 1},
                          {R"(["yes"])", 1},
                          {R"([3])", 2},
                          {R"(["[1]"])", 3},
                          {R"([[1, "x"]])", 3}}) {
        const engine::JsonValue list = parsed(k.list);
        JsonPrefs::Cursor c(list);
        switch (k.which) {
            case 0:
                EXPECT_EQ(JsonPrefs::NextInt(c), 0);
                break;
            case 1:
                EXPECT_FALSE(JsonPrefs::NextBool(c));
                break;
            case 2:
                EXPECT_EQ(JsonPrefs::NextArray(c), nullptr);
                break;
            default: {
                const auto ints = JsonPrefs::NextIntArray(c);
                // The list may be absent, as there is no array to read in the text case; if there
                // is one, the bad last element must have become 0.
                if (ints) {
                    EXPECT_EQ(ints->back(), 0);
                }
            }
        }
        EXPECT_TRUE(c.damaged()) << k.list;
    }
    bool damaged = false;
    // A bad element becomes 0 in its own place, so the 3 after it keeps its index.
    EXPECT_EQ(JsonPrefs::ConvertIntArray(parsed(R"([1, "a", 3])"), &damaged),
              (std::vector<int>{1, 0, 3}));
    EXPECT_TRUE(damaged);
}

TEST_F(JsonPrefsTest, AbsentOrBrokenRecordsGiveNothing) {
    EXPECT_FALSE(JsonPrefs::GetArrayList("saveGameId[3]"));
    plain().setString("saveGameId[2]", "{not json");
    EXPECT_FALSE(JsonPrefs::GetArrayList("saveGameId[2]"));
    plain().setString("saveGameId[2]", R"({"a":1})");
    EXPECT_FALSE(JsonPrefs::GetArrayList("saveGameId[2]"));
    // The same text loads as a table, so GetArrayList refused it for being an object, not for
    // being unreadable.
    EXPECT_TRUE(JsonPrefs::GetHashtable("saveGameId[2]"));
    EXPECT_TRUE(JsonPrefs::ConvertIntArray(engine::JsonValue::array()).empty());
    // A cursor over no list behaves like one already at its end: defaults, without damage.
    JsonPrefs::Cursor none(static_cast<const engine::JsonValue*>(nullptr));
    EXPECT_EQ(JsonPrefs::NextInt(none), 0);
    EXPECT_FALSE(none.damaged());
}

TEST(JsonPrefsParse, IntegerAndBoolTexts) {
    EXPECT_EQ(JsonPrefs::parseInt(" 42 "), 42);
    // The lowest int must parse, while 2147483648 below is one above the highest and must not.
    EXPECT_EQ(JsonPrefs::parseInt("-2147483648"), std::numeric_limits<int>::min());
    EXPECT_EQ(JsonPrefs::parseInt("+5"), 5);
    for (const char* bad : {"", "2147483648", "1e3", "0x10", "+-5", "5 5"})
        EXPECT_FALSE(JsonPrefs::parseInt(bad)) << bad;
    EXPECT_EQ(JsonPrefs::parseBool(" TRUE"), true);
    EXPECT_EQ(JsonPrefs::parseBool("false"), false);
    EXPECT_FALSE(JsonPrefs::parseBool("1"));
}
