/*
 * Checks the JSON layer in three parts: lenient readers that turn a value into a number, truth
 * value or text, the parser with its limits, and the writer. The reader tests are tables that go
 * through parsed() and compare one result per row. A reader given a value it cannot use returns
 * the caller's default, so the tables choose defaults that stand out from real results. Later
 * tests feed written text back into the parser to show that order and numbers survive the trip.
 */
#include "engine/assets/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::JsonValue;

// On a parse failure this records the error and returns a null value, so a table carries on with
// its remaining rows.
JsonValue parsed(const std::string& text) {
    std::string error;
    auto v = engine::parseJson(text, &error);
    EXPECT_TRUE(v.has_value()) << text << ": " << error;
    return v.value_or(JsonValue());
}

constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kDef = 4242;  // a default no row produces by accident

// Two outcomes must be kept apart: a number that is too large or too small is clamped to the
// nearest limit, while a value of the wrong form gives the default. A text qualifies with an
// optional sign followed by digits alone, so "007" is 7 but "7.0" is refused, although the bare
// number 7.0 is accepted.
TEST(Json, Int64ReadsNumbersAndWholeNumberTexts) {
    const struct {
        const char* json;
        std::int64_t expected;
    } rows[] = {
        {"7", 7},
        {"-1", -1},
        {"\"7\"", 7},
        {"\"-12\"", -12},
        {"\"+5\"", 5},
        {"\"007\"", 7},
        {"7.0", 7},
        {"7.9", 7},  // cut toward zero
        {"-7.9", -7},
        {"-0.5", 0},
        {"9223372036854775807", kMax64},
        {"9223372036854775808", kMax64},  // read as unsigned
        {"18446744073709551615", kMax64},
        {"-9223372036854775808", kMin64},
        {"-9223372036854775809", kMin64},  // read as a double
        {"9223372036854775808.0", kMax64},
        {"1e300", kMax64},
        {"-1e300", kMin64},
        {"\"9223372036854775807\"", kMax64},
        {"\"-9223372036854775808\"", kMin64},
        {"\"99999999999999999999999\"", kMax64},
        {"\"-99999999999999999999999\"", kMin64},
        {"\"7.0\"", kDef},  // a text must hold a whole number
        {"\"7.5\"", kDef},
        {"\"1e3\"", kDef},
        {"\"\"", kDef},
        {"\"-\"", kDef},
        {"\" 7\"", kDef},
        {"\"7 \"", kDef},
        {"\"0x10\"", kDef},
        {"\"True\"", kDef},
        {"true", kDef},
        {"null", kDef},
        {"[1]", kDef},
        {"{\"a\":1}", kDef},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(engine::jsonInt64(parsed(row.json), kDef), row.expected) << row.json;
    }
    // JSON text cannot express these two, so the values are built directly. NaN has no nearest
    // limit and gives the default; infinity clamps like any other large number.
    EXPECT_EQ(engine::jsonInt64(JsonValue(std::nan("")), kDef), kDef);
    EXPECT_EQ(engine::jsonInt64(JsonValue(INFINITY), kDef), kMax64);
}

TEST(Json, IntClampsToInt32) {
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negation would not be an int either. Texts clamp in the same way as numbers.
    const struct {
        const char* json;
        int expected;
    } rows[] = {
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-2147483649", -2147483647 - 1},
        {"\"-2147483649\"", -2147483647 - 1},
        {"3000000000.5", 2147483647},
        {"\"-1\"", -1},
        {"\"x\"", 99},
        {"false", 99},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(engine::jsonInt(parsed(row.json), 99), row.expected) << row.json;
    }
}

// A text out of range is treated differently here than for integers: "1e999" gives the default and
// is not clamped. The whole text must be one finite decimal number, which rules out "inf",
// hexadecimal, a second sign and trailing letters.
TEST(Json, DoubleReadsNumbersAndDecimalTexts) {
    const struct {
        const char* json;
        double expected;
    } rows[] = {
        {"2.5", 2.5},         {"7", 7.0},          {"-3", -3.0},
        {"\"2.5\"", 2.5},     {"\"-1e3\"", -1000}, {"\"+4\"", 4.0},
        {"\"7\"", 7.0},       {"\".5\"", 0.5},     {"18446744073709551615", 18446744073709551615.0},
        {"\"+-4\"", -99.0},   {"\"inf\"", -99.0},  {"\"nan\"", -99.0},
        {"\"1e999\"", -99.0}, {"\"0x10\"", -99.0}, {"\"2.5x\"", -99.0},
        {"\"\"", -99.0},      {"true", -99.0},     {"null", -99.0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(engine::jsonDouble(parsed(row.json), -99.0), row.expected) << row.json;
    }
}

// Numbers count only when they equal 0 or 1, so 2 is not taken as true. Texts match in any letter
// case but must match in full: a leading space or "01" is refused.
TEST(Json, BoolReadsTrueFalseInTheirTextForms) {
    const struct {
        const char* json;
        bool expected;
    } valid[] = {
        {"true", true},     {"false", false},     {"\"True\"", true}, {"\"False\"", false},
        {"\"true\"", true}, {"\"false\"", false}, {"\"TRUE\"", true}, {"\"fAlSe\"", false},
        {"1", true},        {"0", false},         {"1.0", true},      {"0.0", false},
        {"\"1\"", true},    {"\"0\"", false},
    };
    for (const auto& row : valid) {
        // Both defaults, so a row cannot pass by falling back to the default.
        EXPECT_EQ(engine::jsonBool(parsed(row.json), false), row.expected) << row.json;
        EXPECT_EQ(engine::jsonBool(parsed(row.json), true), row.expected) << row.json;
    }
    for (const char* json : {"2", "-1", "0.5", "\"yes\"", "\"\"", "\" True\"", "\"Truee\"",
                             "\"01\"", "null", "[]", "{}"}) {
        // Asking with both defaults shows that the answer follows the default, which means the
        // value itself was not used.
        EXPECT_FALSE(engine::jsonBool(parsed(json), false)) << json;
        EXPECT_TRUE(engine::jsonBool(parsed(json), true)) << json;
    }
}

// A text comes back without quotes and null as an empty text. A bare true becomes "True", but
// inside an array it stays "true", because arrays and objects are written as compact JSON. A whole
// float prints as an integer while it fits 64 bits: -9223372036854775808.0 does, 1e20 does not and
// keeps its exponent.
TEST(Json, TextFormOfEveryKind) {
    const struct {
        const char* json;
        const char* expected;
    } rows[] = {
        {"\"abc\"", "abc"},
        {"\"7.0\"", "7.0"},  // texts are never reformatted
        {"\"\"", ""},
        {"7", "7"},
        {"-1", "-1"},
        {"7.0", "7"},  // whole numbers read back as floats still print as integers
        {"-0.0", "0"},
        {"2.5", "2.5"},
        {"0.1", "0.1"},
        {"-9223372036854775808.0", "-9223372036854775808"},
        {"1e20", "1e+20"},
        {"1e300", "1e+300"},
        {"5e-324", "5e-324"},
        {"18446744073709551615", "18446744073709551615"},
        {"true", "True"},
        {"false", "False"},
        {"null", ""},
        {"[1,\"a\",[true]]", "[1,\"a\",[true]]"},
        {"{\"k\":2}", "{\"k\":2}"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(engine::jsonText(parsed(row.json)), row.expected) << row.json;
    }
}

TEST(Json, RefusesMalformedInputWithAReason) {
    for (const std::string text : {
             "", " ", "[1,", "{\"a\":}", "[1] x", "tru", "[01]", "{'a':1}", "[1,]",
             "[\"\xff\"]",   // not UTF-8
             "[1e400]",      // beyond double
             "[\"a\nb\"]",   // raw control byte in a string
             "/* c */ [1]",  // no comments
         }) {
        // Fresh in each round, so a message left by the previous text cannot satisfy the check for
        // a reason.
        std::string error;
        std::optional<JsonValue> v;
        EXPECT_NO_THROW(v = engine::parseJson(text, &error)) << text;
        EXPECT_FALSE(v.has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    std::string error;
    EXPECT_FALSE(engine::parseJson("[1,", &error).has_value());
    // The text ends after three characters, so the fault lies one past its end, at column 4.
    EXPECT_NE(error.find("column 4"), std::string::npos) << error;

    EXPECT_EQ(parsed("\xEF\xBB\xBF[1]"), JsonValue::array({1})) << "a leading BOM is skipped";
    EXPECT_EQ(parsed(" [1] \n"), JsonValue::array({1}));
}

TEST(Json, BoundsInputSizeAndNestingDepth) {
    engine::JsonLimits limits;
    // The limit itself is allowed: the first text is exactly 10 bytes long and passes, the second
    // has 11.
    limits.maxBytes = 10;
    std::string error;
    EXPECT_TRUE(engine::parseJson("[1,2,3,45]", &error, limits).has_value());
    EXPECT_FALSE(engine::parseJson("[1,2,3,456]", &error, limits).has_value());
    EXPECT_NE(error.find("over the limit of 10"), std::string::npos) << error;

    // Gives `depth` opening brackets followed by as many closing ones, which is well-formed for
    // arrays.
    const auto nested = [](std::size_t depth, char open, char close) {
        return std::string(depth, open) + std::string(depth, close);
    };
    // 64 levels are the default limit and still pass; the 65th is refused.
    EXPECT_TRUE(engine::parseJson(nested(64, '[', ']'), &error).has_value()) << error;
    EXPECT_FALSE(engine::parseJson(nested(65, '[', ']'), &error).has_value());
    EXPECT_NE(error.find("deeper than 64"), std::string::npos) << error;
    // Far too deep input fails fast rather than exhausting the stack.
    EXPECT_FALSE(engine::parseJson(nested(1'000'000, '[', ']'), &error).has_value());
    // Nothing closes here, so the depth has to be caught on the way in, without waiting for a
    // matching bracket.
    EXPECT_FALSE(engine::parseJson(std::string(1'000'000, '['), &error).has_value());

    // Resetting also lifts the 10 byte limit from above, which would otherwise refuse these texts
    // for their length.
    limits = {};
    limits.maxDepth = 2;
    // Arrays and objects count alike, and neighbours do not add up: this text is two levels deep,
    // while the two below reach three.
    EXPECT_TRUE(engine::parseJson("{\"a\":[1],\"b\":{}}", &error, limits).has_value());
    EXPECT_FALSE(engine::parseJson("{\"a\":[{}]}", &error, limits).has_value());
    EXPECT_FALSE(engine::parseJson("[[{\"a\":1}]]", &error, limits).has_value());
    // Brackets inside strings, escaped quotes included, are not nesting.
    EXPECT_TRUE(engine::parseJson("[\"[[[[\\\"{{{{\"]", &error, limits).has_value()) << error;
    // The string holds an escaped backslash, so the quote after it really closes the string and
    // [1] is true nesting at level 2. Taking that quote for an escaped one would misread the rest.
    EXPECT_TRUE(engine::parseJson("[\"\\\\\",[1]]", &error, limits).has_value()) << error;
}

TEST(Json, DumpKeepsInsertionOrderAndCompactText) {
    // The keys go in out of alphabetical order on purpose: a writer that sorted them would put
    // alpha first.
    JsonValue obj = JsonValue::object();
    obj["zeta"] = 1;
    obj["alpha"] = JsonValue::array({1, "two", true, nullptr});
    obj["mid"] = JsonValue::object({{"y", 2}, {"x", 3}});
    EXPECT_EQ(engine::dump(obj), R"({"zeta":1,"alpha":[1,"two",true,null],"mid":{"y":2,"x":3}})");

    const std::string text = R"({"b":1,"a":[1,2.5,"x\"y",false,null],"c":{"e":{},"d":[]}})";
    // The text can be compared as it is because it is already compact, with no spaces for the
    // writer to drop.
    EXPECT_EQ(engine::dump(parsed(text)), text) << "a parse/dump round trip keeps the text";
    EXPECT_EQ(engine::dump(parsed(R"({"b":1,"a":2,"b":3})")), R"({"b":3,"a":2})")
        << "a repeated key keeps its first place and its last value";

    // Text that is not UTF-8 is replaced, not thrown on.
    EXPECT_EQ(engine::dump(JsonValue("a\xff"
                                     "b")),
              "\"a\xEF\xBF\xBD"
              "b\"");
}

TEST(Json, FloatTextIsStable) {
    // Unlike jsonText(), the writer keeps the ".0" and the sign of zero, so a float is still a
    // float when read again.
    EXPECT_EQ(engine::dump(JsonValue::array({0.1, 7.0, -0.0, 1e100, 1e-7, 2.5e-300})),
              "[0.1,7.0,-0.0,1e+100,1e-07,2.5e-300]");
    // JSON has no notation for these values, so they are written as null.
    EXPECT_EQ(engine::dump(JsonValue::array({std::nan(""), INFINITY, -INFINITY})),
              "[null,null,null]");

    // Widened to a double, 0.6f is about 0.6000000238; the conversion must give the short decimal
    // instead of those extra digits.
    EXPECT_EQ(engine::dump(engine::floatToJson(0.6f)), "0.6");
    EXPECT_EQ(engine::dump(engine::floatToJson(1.0f)), "1.0");
    EXPECT_TRUE(engine::floatToJson(NAN).is_null());
    // Every float comes back exactly through its written text.
    const std::vector<float> floats = {0.6f,
                                       0.05f,
                                       1.0f / 3.0f,
                                       -2.75f,
                                       16777217.0f,
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::denorm_min(),
                                       -0.0f};
    for (float f : floats) {
        // The full path is float, JSON value, text, parsed double and back to float. The list
        // takes in the largest, the smallest normal and the smallest denormal float, where a lost
        // digit would show.
        const JsonValue back = parsed(engine::dump(engine::floatToJson(f)));
        EXPECT_EQ(static_cast<float>(engine::jsonDouble(back)), f) << engine::dump(back);
    }
}

}  // namespace
