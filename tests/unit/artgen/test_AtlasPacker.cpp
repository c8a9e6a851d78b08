// The atlas page packer.

#include <gtest/gtest.h>

#include "AtlasPacker.h"

namespace {

TEST(AtlasPacker, PicturesNeverOverlapAndKeepTheirPadding) {
    std::vector<artgen::PackItem> items;
    // The remainders spread the sizes in a repeatable way: widths fall from 7 to 59 and heights
    // from 5 to 45. Item 1, for example, is 44 by 34.
    for (int i = 0; i < 60; ++i) items.push_back({7 + (i * 37) % 53, 5 + (i * 29) % 41, 0, 0});
    int w = 0, h = 0;
    ASSERT_TRUE(artgen::AtlasPacker::pack(items, 2, 4096, w, h));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& a = items[i];
        EXPECT_GE(a.x, 2);
        EXPECT_GE(a.y, 2);
        EXPECT_LE(a.x + a.w + 2, w);
        EXPECT_LE(a.y + a.h + 2, h);
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            const auto& b = items[j];
            // One clear axis is enough: along x or y, one picture must end at least 2 pixels
            // before the other starts.
            const bool apart = a.x + a.w + 2 <= b.x || b.x + b.w + 2 <= a.x ||
                               a.y + a.h + 2 <= b.y || b.y + b.h + 2 <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    // Too large for the page: refused, not clipped.
    std::vector<artgen::PackItem> big{{300, 10, 0, 0}};
    // Width alone rules this out: 300 exceeds 256.
    EXPECT_FALSE(artgen::AtlasPacker::pack(big, 2, 256, w, h));
}

}  // namespace
