/*
 * Checks that form fields are percent-encoded and joined in the order they were added.
 */
#include "engine/net/FormData.h"

#include <gtest/gtest.h>

namespace {

TEST(FormData, EncodesEveryByteOutsideTheUnreservedSet) {
    struct Case {
        std::string in, out;
    };
    // The explicit length of 3 keeps the leading NUL, which would otherwise end the string at
    // once.
    for (const auto& c : {Case{"AZaz09-._~", "AZaz09-._~"}, Case{" ", "%20"}, Case{"+", "%2B"},
                          Case{"a&b=c", "a%26b%3Dc"}, Case{"/?#%", "%2F%3F%23%25"},
                          Case{std::string("\0\x7f\xff", 3), "%00%7F%FF"}, Case{"", ""}})
        EXPECT_EQ(engine::FormData::percentEncode(c.in), c.out) << c.in;
}

TEST(FormData, KeepsOrderAndRepeatsSetReplacesTheFirst) {
    engine::FormData f;
    f.add("b", "2");
    f.add("a", "1");
    f.add("b", "3");
    EXPECT_EQ(f.encode(), "b=2&a=1&b=3");
    // Only the first "b" changes and it keeps its place, while the absent "c" is appended.
    f.set("b", "x y");
    f.set("c", "");
    EXPECT_EQ(f.encode(), "b=x%20y&a=1&b=3&c=");
    ASSERT_NE(f.find("a"), nullptr);
    EXPECT_EQ(*f.find("a"), "1");
    EXPECT_EQ(f.find("zz"), nullptr);
    EXPECT_EQ(engine::FormData().encode(), "");
}

}  // namespace
