/*
 * Pins rectangle edges, containment and intersection. Containment is half-open, so a point on an
 * edge shared by two adjacent rectangles belongs to one of them.
 */
#include <gtest/gtest.h>

#include "game/data/CGRect.h"

using game::CGPoint;
using game::CGRect;

TEST(CGRect, ContainsTheLeftAndTopEdgesOnly) {
    const CGRect r(0, 0, 10, 10);
    EXPECT_TRUE(CGRect::CGRectContainsPoint(r, CGPoint(0, 0)));
    EXPECT_TRUE(CGRect::CGRectContainsPoint(r, CGPoint(9.99f, 9.99f)));
    EXPECT_FALSE(CGRect::CGRectContainsPoint(r, CGPoint(10, 5)));
    EXPECT_FALSE(CGRect::CGRectContainsPoint(r, CGPoint(5, 10)));
    EXPECT_TRUE(CGRect::CGRectContainsPoint(engine::GuiRect{0, 0, 10, 10}, CGPoint(5, 5)));
}

TEST(CGRect, EdgesAndMiddles) {
    const CGRect r = CGRect::CGRectMake(2, 4, 10, 6);
    EXPECT_EQ(r.xMax(), 12);
    EXPECT_EQ(r.yMax(), 10);
    // 2 + 10 / 2 = 7, and vertically 4 + 6 / 2 = 7.
    EXPECT_EQ(r.xMid(), 7);
    EXPECT_EQ(r.yMid(), 7);
}

TEST(CGRect, IntersectionHasAreaOrIsZero) {
    // The overlap runs from 5 to 10 on both axes, hence size 5.
    EXPECT_EQ(CGRect::CGRectIntersection({0, 0, 10, 10}, {5, 5, 20, 20}),
              (engine::GuiRect{5, 5, 5, 5}));
    // Rectangles that merely touch at x = 10 give the zero rectangle, not one of zero width at 10.
    EXPECT_EQ(CGRect::CGRectIntersection({0, 0, 10, 10}, {10, 0, 5, 5}),
              (engine::GuiRect{0, 0, 0, 0}));
    EXPECT_EQ(CGRect::CGRectIntersection({0, 0, 10, 10}, {20, 20, 5, 5}),
              (engine::GuiRect{0, 0, 0, 0}));
    EXPECT_EQ(CGRect::CGRectIntersection({0, 0, 10, 10}, {2, 2, 3, 3}),
              (engine::GuiRect{2, 2, 3, 3}));
}
