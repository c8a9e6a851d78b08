/*
 * Checks the seeded random streams: equal seeds repeat a sequence, the named streams of one seed
 * do not disturb each other, and bounded draws stay in range without bias. The seeds are fixed, so
 * the statistical checks do not vary from run to run.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/core/RandomStream.h"

TEST(RandomStream, SameSeedSameSequence) {
    engine::RandomStreams a(42), b(42), c(43);
    for (int i = 0; i < 100; ++i) {
        const auto x = a.logic.next();
        EXPECT_EQ(x, b.logic.next());
        EXPECT_NE(x, c.logic.next());
    }
}

TEST(RandomStream, StreamsAreIndependent) {
    // A cosmetic draw must not shift the rules' sequence.
    engine::RandomStreams a(7), b(7);
    for (int i = 0; i < 50; ++i) b.cosmetic.next();
    for (int i = 0; i < 20; ++i) b.board.below(6);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.logic.below(1000), b.logic.below(1000));
    EXPECT_NE(a.logic.next(), a.board.next());
}

TEST(RandomStream, BoundedDrawsStayInRangeAndAreUnbiased) {
    engine::RandomStream r(1);
    std::array<int, 6> counts{};
    const int n = 60000;
    for (int i = 0; i < n; ++i) {
        const auto v = r.below(6);
        ASSERT_LT(v, 6u);
        ++counts[v];
    }
    // Each face is expected 10000 times and may be off by 5 * sqrt(10000) = 500.
    for (int c : counts) EXPECT_NEAR(c, n / 6, 5 * std::sqrt(n / 6.0));
    // Bounds that leave no choice still give a value: 0 here and for a negative bound, and the low
    // end for a reversed range.
    EXPECT_EQ(r.below(0), 0u);
    EXPECT_EQ(r.below(1), 0u);
    for (int i = 0; i < 1000; ++i) {
        const auto v = r.range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        const float u = r.unit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 4), 5);
    EXPECT_EQ(r.belowInt(-2), 0);
}

TEST(RandomStream, HugeBoundsDoNotBias) {
    // n just above 2^63: a modulo draw would land below n/2 three times in four.
    engine::RandomStream r(3);
    // n is 3 * 2^62, so a 64-bit draw taken modulo n would fall below n / 2 five times in eight,
    // about 2500 of 4000 and well outside the tolerance.
    const std::uint64_t n = (1ULL << 63) + (1ULL << 62);
    int low = 0;
    for (int i = 0; i < 4000; ++i)
        if (r.below(n) < n / 2) ++low;
    EXPECT_NEAR(low, 2000, 200);
}
