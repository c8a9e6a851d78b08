// The loading screen's pack records and progress figures.

#include <gtest/gtest.h>

#include "game/menus/LoadingView.h"

namespace {

using game::LoadingView;

TEST(LoadingView, APackIsCurrentByItsRecordedVersionOrTheTableTag) {
    struct Case {
        const char* record;
        const char* tag;
        bool current;
    };
    const Case cases[] = {
        {"7.0&abcd0123", "ffffffff", true},  // the data version wins over the table
        {"6.9&abcd0123", "abcd0123", true},  // an older version with the table's tag
        {"6.9&abcd0123", "ffffffff", false},
        {"abcd0123", "abcd0123", false},  // no "&": never current
        {"", "", false},
        {"&", "", true},  // an empty tag part equals a missing table tag
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadingView::isCurrent(c.record, c.tag), c.current) << c.record;
    EXPECT_EQ(LoadingView::splitRecord("7.0&a&b"),
              (std::pair<std::string, std::string>{"7.0", "a&b"}));
    EXPECT_EQ(LoadingView::splitRecord("abc"), (std::pair<std::string, std::string>{"", "abc"}));
}

TEST(LoadingView, ProgressStepsOfSixPerCentForEighteenPacks) {
    EXPECT_EQ(LoadingView::progressRate(0, 6, 0), 0);
    EXPECT_EQ(LoadingView::progressRate(0, 6, 2), 2);
    EXPECT_EQ(LoadingView::progressRate(1, 6, 9), 12);    // capped at sec * (i + 1)
    EXPECT_EQ(LoadingView::progressRate(17, 6, 2), 100);  // and at 100
}

}  // namespace
