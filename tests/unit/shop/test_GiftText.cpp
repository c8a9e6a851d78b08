// The gift board's reading of gift texts: the entries and counts, the pictures of each
// form (a gift box only for "R-" and one letter with pictures), the bounds, and the row
// places of popped gifts.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/shop/GiftView.h"

namespace {

using game::GiftView;

// Joins each entry as "id|count", so a whole list can be compared and printed as text.
std::vector<std::string> ids(const std::vector<GiftView::Entry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.id + "|" + e.count);
    return out;
}

TEST(GiftText, EntriesSplitAtCommasWithACountAfterTheLastX) {
    struct Case {
        const char* text;
        std::vector<std::string> entries;
    };
    // The last x splits off a count only if something follows it, so "R-x" stays an id while
    // "R-xx2" gives R-x and 2. "01" is read as 1. A count that is not a number, or has seven
    // digits, empties the id but keeps the entry, and the empty piece in "a,,b" keeps its place
    // too. The ten entries of the last case are cut to eight.
    for (const Case& c : {
             Case{"", {}},
             Case{"Rx500", {"R|500"}},
             Case{"R-ax1", {"R-a|1"}},
             Case{"R-x", {"R-x|1"}},
             Case{"R-xx2", {"R-x|2"}},
             Case{"C-26", {"C-26|1"}},
             Case{"C-26x2,TL-DOx1,M-3x01", {"C-26|2", "TL-DO|1", "M-3|1"}},
             Case{"C-26xtwo", {"|1"}},
             Case{"Rx1234567", {"|1"}},
             Case{"a,,b", {"a|1", "|1", "b|1"}},
             Case{"1,2,3,4,5,6,7,8,9,10", {"1|1", "2|1", "3|1", "4|1", "5|1", "6|1", "7|1", "8|1"}},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ids(GiftView::parseGift(c.text)), c.entries);
    }
}

TEST(GiftText, EachFormHasItsPictureAndAnythingElseNone) {
    struct Case {
        const char* id;
        std::optional<std::string> picture;
    };
    // Ids count from 0 but card pictures from 1, so C-0 gives card_1 and C-47 gives card_48, the
    // last one. A missing, negative or too large number gives no picture. After "R-" just one
    // letter means a box, in either case; longer endings such as "300000" or "ab" fall back to the
    // coin.
    for (const Case& c : {
             Case{"R-a", "loginPrize_gift_a"},
             Case{"R-B", "loginPrize_gift_b"},
             Case{"R-z", std::nullopt},  // no pictures for that box letter
             Case{"R", "loginPrize_coin"},
             Case{"R-300000", "loginPrize_coin"},  // a coin pack, not a box
             Case{"R-ab", "loginPrize_coin"},
             Case{"C-0", "card_1"},
             Case{"C-47", "card_48"},
             Case{"C-48", std::nullopt},
             Case{"C-", std::nullopt},
             Case{"C--1", std::nullopt},
             Case{"M-3", "loginPrize_us"},
             Case{"M-27", "loginPrize_fi"},
             Case{"M-28", std::nullopt},
             Case{"TL-DO", "loginPrize_dice_odd"},
             Case{"TL-DE", "loginPrize_dice_double"},
             Case{"TL-DO-1", std::nullopt},
             Case{"UC-5", std::nullopt},
             Case{"", std::nullopt},
         }) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(GiftView::pictureOf(c.id), c.picture);
    }
    // The folder follows from the start of the picture's name.
    EXPECT_EQ(GiftView::folderOf("card_12"), "card");
    EXPECT_EQ(GiftView::folderOf("loginPrize_coin"), "daily");
}

TEST(GiftText, PoppedGiftsStandAroundTheCentreFirstInTheMiddle) {
    // Places are in steps of one gift's width, in the order the gifts are popped. An odd count
    // starts at 0 and an even one half a step to the left; later gifts go outwards, left before
    // right, so 4 gives -0.5, 0.5, -1.5, 1.5.
    EXPECT_EQ(GiftView::rowOffsets(1), (std::vector<float>{0}));
    EXPECT_EQ(GiftView::rowOffsets(2), (std::vector<float>{-0.5f, 0.5f}));
    EXPECT_EQ(GiftView::rowOffsets(3), (std::vector<float>{0, -1, 1}));
    EXPECT_EQ(GiftView::rowOffsets(4), (std::vector<float>{-0.5f, 0.5f, -1.5f, 1.5f}));
    EXPECT_EQ(GiftView::rowOffsets(5), (std::vector<float>{0, -1, 1, -2, 2}));
}

}  // namespace
