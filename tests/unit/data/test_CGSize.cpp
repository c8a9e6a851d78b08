/*
 * Checks that size equality has no tolerance: 4.001 differs from 4.
 */
#include <gtest/gtest.h>

#include "game/data/CGSize.h"

TEST(CGSize, EqualityIsExact) {
    EXPECT_TRUE(game::CGSize::CGSizeEqualToSize({3, 4}, {3, 4}));
    EXPECT_FALSE(game::CGSize::CGSizeEqualToSize({3, 4}, {3, 4.001f}));
}
