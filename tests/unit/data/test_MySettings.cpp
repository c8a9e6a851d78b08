/*
 * Pins the edition's constants and the background music list, whose index 0 is a head entry that
 * neither the next-track step nor the random pick returns. Tracks are given by id and not by
 * position, so a step looks up the id and takes the entry after it.
 */
#include <gtest/gtest.h>

#include <set>

#include "Harness.h"
#include "game/data/MySettings.h"

using game::MySettings;

TEST(MySettings, TheEditionIsFixed) {
    EXPECT_EQ(MySettings::APP_SALE_MODE, game::ANDROID_GPTW);
    EXPECT_TRUE(MySettings::IS_LOGIN());
    EXPECT_TRUE(MySettings::IS_PACK_MODE());
    ASSERT_EQ(MySettings::languages().size(), 3u);
    EXPECT_EQ(MySettings::languages()[0], game::LANGUAGE_ZH);
    EXPECT_EQ(MySettings::languages()[1], game::LANGUAGE_EN);
    EXPECT_EQ(MySettings::languages()[2], game::LANGUAGE_JP);
}

TEST(MySettings, NextTrackFollowsTheListAndStepsOverTheHead) {
    struct Case {
        int id;
        int next;
    };
    // Track 11 is last, at index 16, and wraps to 1 instead of the head. Ids not in the list also
    // lead to 1.
    for (const Case& c :
         {Case{11, 1}, {0, 1}, {99, 1}, {-1, 1}, {10, 12}, {12, 14}, {14, 13}, {16, 11}, {1, 2}})
        EXPECT_EQ(MySettings::nextBgMusicId(c.id), c.next) << c.id;
    EXPECT_EQ(MySettings::getNowBgMusicIndex(0), 0);
    EXPECT_EQ(MySettings::getNowBgMusicIndex(11), 16);
    EXPECT_EQ(MySettings::getNowBgMusicIndex(17), -1);
}

TEST(MySettings, RandomTrackIsNeverTheHeadAndReachesEveryTrack) {
    test::Harness h(test::HarnessOptions{.seed = 3, .openStores = false});
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int id = MySettings::randBgMusicId();
        EXPECT_NE(id, 0);
        EXPECT_GE(MySettings::getNowBgMusicIndex(id), 1);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 16u);
}

TEST(MySettings, RandomTrackLeavesTheLogicStreamAlone) {
    test::Harness a(test::HarnessOptions{.seed = 9, .openStores = false});
    const std::uint64_t plain = a.rt().random().logic.next();
    // Reseeding replays the logic stream, so an equal first value shows that the pick drew nothing
    // from it.
    a.rt().random().reseed(9);
    (void)MySettings::randBgMusicId();
    EXPECT_EQ(a.rt().random().logic.next(), plain);
}
