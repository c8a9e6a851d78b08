/*
 * Pins the point type's text form, its parser and its value semantics. The text holds whole
 * numbers, so a point with fractions does not survive a round trip.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/data/CGPoint.h"

using game::CGPoint;

TEST(CGPoint, TextFormCutsTowardZero) {
    EXPECT_EQ(CGPoint(3.7f, -2.5f).ToString(), "3,-2");
    EXPECT_EQ(CGPoint(12, 40).ToString(), "12,40");
    EXPECT_EQ(CGPoint(-0.9f, 0.9f).ToString(), "0,0");  // distinct points may share a key
    const float big = std::numeric_limits<float>::max();
    // Values beyond the int range stop at its ends, and NaN below becomes 0.
    EXPECT_EQ(CGPoint(big, -big).ToString(), "2147483647,-2147483648");
    EXPECT_EQ(CGPoint(std::numeric_limits<float>::quiet_NaN(), 1).ToString(), "0,1");
}

TEST(CGPoint, ParsesItsOwnTextFormAndRefusesAnyOther) {
    auto p = CGPoint::parse("5,7");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->ToString(), "5,7");
    // A third part is ignored, while spaces, fractions, a plus sign and numbers too large for an
    // int are refused.
    auto q = CGPoint::parse("5,7,9");
    ASSERT_TRUE(q);
    EXPECT_TRUE(CGPoint::CGPointEqualToPoint(*q, CGPoint(5, 7)));
    EXPECT_TRUE(CGPoint::CGPointEqualToPoint(*CGPoint::parse("-3,0"), CGPoint(-3, 0)));
    for (const char* bad :
         {"", "5", "5,", ",7", "a,b", "5.5,7", " 5,7", "5,7 ", "99999999999,1", "+5,7"})
        EXPECT_FALSE(CGPoint::parse(bad)) << '"' << bad << '"';
}

TEST(CGPoint, TextConstructorGivesTheOriginForBadText) {
    EXPECT_TRUE(CGPoint::CGPointEqualToPoint(CGPoint(std::string_view("4,9")), CGPoint(4, 9)));
    EXPECT_TRUE(CGPoint::CGPointEqualToPoint(CGPoint(std::string_view("x")), game::CGPointZero));
}

TEST(CGPoint, CopiesDoNotAlias) {
    CGPoint a(1, 2);
    CGPoint b = a;
    // Changing the copy must leave the source as it was.
    b.x = 5;
    EXPECT_EQ(a.x, 1);
    EXPECT_EQ(b.x, 5);
    EXPECT_EQ(game::CGPointZero.x, 0);
    EXPECT_EQ(CGPoint(engine::GuiVec2{2, 3}).toVector2(), (engine::GuiVec2{2, 3}));
}
