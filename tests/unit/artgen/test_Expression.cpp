// The recipe language's expressions.

#include <gtest/gtest.h>

#include "ArtError.h"
#include "Expression.h"
#include "Scope.h"

namespace {

using artgen::Expression;
using artgen::Scope;
using artgen::Value;

Value eval(const std::string& src, const Scope& s = Scope()) {
    return Expression::evaluate(*Expression::compile(src, {"e.art", 7}), s);
}

TEST(Expression, ComputesNumbersTextsAndColours) {
    Scope s;
    s.set("floor", Value::number(3));
    s.set("kind", Value::text("mall"));
    s.set("ink", Value::colour({0, 0, 0, 1}));
    EXPECT_EQ(eval("475 + 4 * 5 + floor", s).asNumber(), 498);
    EXPECT_EQ(eval("-7 % 3").asNumber(), 2);  // a remainder is never negative
    EXPECT_EQ(eval("\"building_{520 + floor}\"", s).asText(), "building_523");
    EXPECT_EQ(eval("pad(floor + 1, 2)", s).asText(), "04");
    EXPECT_TRUE(eval("kind == \"mall\" and not (floor > 5)", s).truthy());
    EXPECT_EQ(eval("if(floor > 2, \"tall\", missing)", s).asText(), "tall");  // if() is lazy
    EXPECT_EQ(eval("pick(7, 1, 2, 3)").asNumber(), 2);
    EXPECT_EQ(eval("alpha(ink, 0.5)", s).asColour().a, 0.5);
    EXPECT_EQ(eval("len(\"地產ab\")").asNumber(), 4);  // characters, not bytes
    EXPECT_EQ(eval("at(\"地產ab\", 1)").asText(), "產");
    EXPECT_EQ(eval("rand(\"x\", 1)").asNumber(), eval("rand(\"x\", 1)").asNumber());
    EXPECT_NE(eval("rand(\"x\", 1)").asNumber(), eval("rand(\"x\", 2)").asNumber());
}

TEST(Expression, FaultsNameWhereTheExpressionWasWritten) {
    for (const char* bad :
         {"1 +", "unknown_name", "1 / 0", "nofunc(1)", "\"a\" - 1", "pick(1)", "(1"}) {
        try {
            eval(bad);
            FAIL() << bad << " evaluated";
        } catch (const artgen::ArtError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("e.art:7:", 0), 0u) << bad << ": " << e.what();
        }
    }
}

}  // namespace
