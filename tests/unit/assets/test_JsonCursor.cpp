/*
 * Walks JSON arrays one item at a time and checks that a short, mistyped or absent list gives
 * default values instead of a failure. A list comes from parsed text or is built in place, a
 * cursor steps through it, and a spent cursor can go to a shared helper that keeps reading past
 * the end. Each read consumes one item whatever its type, so calls must follow the layout of the
 * list.
 */
#include "engine/assets/JsonCursor.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/assets/Json.h"

namespace {

using engine::JsonCursor;
using engine::JsonValue;

// A parse failure is recorded but does not stop the caller, which goes on with a default value.
// Later mismatches in the same test may then only be its consequences.
JsonValue parsed(const std::string& text) {
    std::string error;
    auto v = engine::parseJson(text, &error);
    EXPECT_TRUE(v.has_value()) << text << ": " << error;
    return v.value_or(JsonValue());
}

// Seven reads run on a spent cursor, and the closing check shows that none of them moved it off
// the end.
void expectExhausted(JsonCursor& c) {
    EXPECT_TRUE(c.atEnd());
    EXPECT_EQ(c.remaining(), 0u);
    EXPECT_EQ(c.nextInt(), 0);
    EXPECT_EQ(c.nextInt64(), 0);
    EXPECT_EQ(c.nextFloat(), 0.0f);
    EXPECT_EQ(c.nextDouble(), 0.0);
    EXPECT_FALSE(c.nextBool());
    EXPECT_EQ(c.nextText(), "");
    EXPECT_EQ(c.nextValue(), nullptr);
    EXPECT_TRUE(c.atEnd());
}

TEST(JsonCursor, ReadsItemsInOrderThenDefaults) {
    const JsonValue list = parsed(R"(["7.0", 3, [1, 2]])");
    JsonCursor c(list);
    EXPECT_EQ(c.remaining(), 3u);
    EXPECT_EQ(c.nextText(), "7.0");
    EXPECT_EQ(c.nextInt(), 3);
    EXPECT_EQ(c.remaining(), 1u);
    const JsonValue* inner = c.nextValue();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(*inner, JsonValue::array({1, 2}));
    EXPECT_EQ(c.nextInt(), 0) << "past the end";
    expectExhausted(c);
}

TEST(JsonCursor, ARecordWrittenBeforeNewTrailingItemsStillReads) {
    // The current reader: version, money, name, a flag, a nested seat record, volume.
    struct Record {
        std::string version;
        // The starting values differ from the cursor's defaults, so a 0, false or empty text in
        // the result must come from a read.
        std::int64_t money = -5;
        std::string name = "unset";
        bool flag = true;
        int seatId = -5;
        float volume = -5.0f;
    };
    const auto read = [](const JsonValue& list) {
        Record r;
        JsonCursor c(list);
        r.version = c.nextText();
        r.money = c.nextInt64();
        r.name = c.nextText();
        r.flag = c.nextBool();
        // On a short list nextValue gives a null pointer. A cursor built from null is empty, so
        // the seat number reads as 0 without a check here.
        JsonCursor seat(c.nextValue());
        r.seatId = seat.nextInt();
        r.volume = c.nextFloat();
        return r;
    };
    // Only the first two fields are present. 12000000000 exceeds the 32-bit limit of 2147483647,
    // hence the 64-bit read for money.
    const Record old = read(parsed(R"(["v_gift", 12000000000])"));
    EXPECT_EQ(old.version, "v_gift");
    EXPECT_EQ(old.money, 12000000000);
    EXPECT_EQ(old.name, "");
    EXPECT_FALSE(old.flag);
    EXPECT_EQ(old.seatId, 0);
    EXPECT_EQ(old.volume, 0.0f);

    const Record empty = read(JsonValue::array());
    EXPECT_EQ(empty.version, "");
    EXPECT_EQ(empty.money, 0);
}

TEST(JsonCursor, WrittenRecordReadsBackThroughText) {
    JsonValue list = JsonValue::array();
    list.push_back("7.0");
    list.push_back(-1);
    list.push_back(std::int64_t{1} << 40);
    list.push_back(engine::floatToJson(0.6f));
    list.push_back(true);
    list.push_back(JsonValue::array({1, 2, 3}));
    list.push_back("日本語");
    list.push_back(nullptr);

    const JsonValue back = parsed(engine::dump(list));
    JsonCursor c(back);
    EXPECT_EQ(c.nextText(), "7.0");
    EXPECT_EQ(c.nextInt(), -1);
    EXPECT_EQ(c.nextInt64(), std::int64_t{1} << 40);
    // Compared without a tolerance: the float must survive the trip through text exactly.
    EXPECT_EQ(c.nextFloat(), 0.6f);
    EXPECT_TRUE(c.nextBool());
    JsonCursor ints(c.nextValue());
    EXPECT_EQ(ints.nextInt(), 1);
    EXPECT_EQ(ints.nextInt(), 2);
    EXPECT_EQ(ints.nextInt(), 3);
    EXPECT_TRUE(ints.atEnd());
    EXPECT_EQ(c.nextText(), "日本語");
    EXPECT_EQ(c.nextText(), "") << "null reads as empty text";
    expectExhausted(c);
}

TEST(JsonCursor, ReadsItemsInAnyOfTheirTextForms) {
    const JsonValue list = parsed(R"(["5", 5.0, "True", 1, "false", "-1", 7.0, "x", "2.5"])");
    JsonCursor c(list);
    EXPECT_EQ(c.nextInt(), 5);
    EXPECT_EQ(c.nextInt64(), 5);
    EXPECT_TRUE(c.nextBool());
    EXPECT_TRUE(c.nextBool());
    EXPECT_FALSE(c.nextBool());
    EXPECT_EQ(c.nextInt(), -1);
    EXPECT_EQ(c.nextText(), "7");
    // The unreadable "x" is still consumed, so the next read gets "2.5" and not "x" again.
    EXPECT_EQ(c.nextInt(), 0) << "an item without a whole number reads as the default";
    EXPECT_EQ(c.nextDouble(), 2.5);
    EXPECT_TRUE(c.atEnd());
}

TEST(JsonCursor, NarrowsOutOfRangeNumbersByClamping) {
    const JsonValue list = parsed(R"([1e300, -1e300, 3000000000, "-3000000000"])");
    JsonCursor c(list);
    // 1e300 is far above the largest float, about 3.4e38, and must become that limit, not
    // infinity.
    EXPECT_EQ(c.nextFloat(), std::numeric_limits<float>::max());
    EXPECT_EQ(c.nextFloat(), -std::numeric_limits<float>::max());
    EXPECT_EQ(c.nextInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(c.nextInt(), std::numeric_limits<int>::min());
}

TEST(JsonCursor, AnythingButAListReadsAsEmpty) {
    const JsonValue object = parsed(R"({"a":1})");
    const JsonValue number = 7;
    // The cast gives all three entries one pointer type; a bare nullptr would stop the list's type
    // from being deduced.
    for (const JsonValue* v : {&object, &number, static_cast<const JsonValue*>(nullptr)}) {
        JsonCursor c(v);
        expectExhausted(c);
    }
}

}  // namespace
