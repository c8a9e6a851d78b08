// The achievement tracks: their stored text read back as written, the stages in turn with
// the count carried over (or not) by the track's kind, the end of a track, damaged records
// read as the first stage, the item lists, and the two screens: the list unreachable
// while the feature is off, the announcement stamping each finished stage in turn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuScreensFixture.h"
#include "game/data/Constants.h"
#include "game/data/Enums.h"
#include "game/data/GameStores.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/menus/AchieveView.h"
#include "game/menus/AchievementView.h"

namespace {

using game::AchieveView;
using menutest::MenuScreensTest;

class AchieveRecords : public MenuScreensTest {
protected:
    static engine::SealedStore& sealed() { return *game::GameStores::sealed(); }
    static std::string stored(int id) {
        return sealed().getString(AchieveView::achieveTitles[static_cast<std::size_t>(id)], "");
    }
    static void store(int id, const std::string& text) {
        sealed().setString(AchieveView::achieveTitles[static_cast<std::size_t>(id)], text);
    }
    static std::array<std::string, 5> last(int id) { return AchieveView::getLastAchievement(id); }
    using Five = std::array<std::string, 5>;
};

TEST_F(AchieveRecords, ATrackWithoutARecordReadsAsItsFirstStageAndTextsRoundTrip) {
    EXPECT_EQ(AchieveView::getDefaultAchievement(game::PASS_MAP), "0/250,0/1,False");
    EXPECT_EQ(AchieveView::getDefaultAchievement(game::PLAYED), "0/200,0/10,False");
    EXPECT_EQ(AchieveView::getDefaultAchievement(game::WON), "0/100,0/5,False");
    EXPECT_EQ(AchieveView::getDefaultAchievement(game::UNLOCK_CHAR), "0/500,0/1,False");
    EXPECT_EQ(last(game::WON), (Five{"0", "100", "0", "5", "False"}));
    EXPECT_EQ(stored(game::WON), "") << "reading stores nothing";
    for (const std::string text : {"0/200,3/10,False", "200/200,12/10,True'0/1000,12/50,False",
                                   "200/200,10/10,True'1000/1000,50/50,True'0/3000,77/100,False"}) {
        store(game::PLAYED, text);
        const auto stages = AchieveView::parseRecord(game::PLAYED, text);
        ASSERT_TRUE(stages.has_value()) << text;
        EXPECT_EQ(AchieveView::formatRecord(*stages), text);
        EXPECT_EQ(AchieveView::stagesOf(game::PLAYED), *stages);
    }
    // A write keeps the earlier stages and rewrites the last.
    EXPECT_EQ(AchieveView::recordAchievement(game::PLAYED, 0, 3000, 80, 100, false),
              "200/200,10/10,True'1000/1000,50/50,True'0/3000,80/100,False");
    EXPECT_EQ(stored(game::PLAYED), "200/200,10/10,True'1000/1000,50/50,True'0/3000,80/100,False");
}

TEST_F(AchieveRecords, StagesFollowOneAnotherAndTheCountCarriesOverBySummedTracks) {
    // A summed track: the count goes on into the next stage, which may be finished at once.
    for (int i = 0; i < 60; ++i) AchieveView::increaseAchievement(game::PLAYED);
    EXPECT_EQ(last(game::PLAYED), (Five{"0", "200", "60", "10", "False"}));
    AchieveView::doneGetRewardAchievement(game::PLAYED);
    EXPECT_EQ(last(game::PLAYED), (Five{"200", "200", "60", "10", "True"}));
    AchieveView::nextAchievement(game::PLAYED);
    EXPECT_EQ(last(game::PLAYED), (Five{"0", "1000", "60", "50", "False"}));
    EXPECT_EQ(AchieveView::getAchievementItems()[game::PLAYED][game::ACH_REWARDABLE], "True");
    // An independent track starts each stage from 0.
    AchieveView::doneAchievement(game::PASS_MAP, 1);
    AchieveView::doneGetRewardAchievement(game::PASS_MAP);
    AchieveView::nextAchievement(game::PASS_MAP);
    EXPECT_EQ(stored(game::PASS_MAP), "250/250,1/1,True'0/250,0/1,False");
    // done sets the count only within the target.
    AchieveView::doneAchievement(game::PASS_MAP, 2);
    EXPECT_EQ(last(game::PASS_MAP)[2], "0");
    // next on a track with no record stores its first stage.
    AchieveView::nextAchievement(game::WON);
    EXPECT_EQ(stored(game::WON), "0/100,0/5,False");
}

TEST_F(AchieveRecords, TheEndOfATrackChangesNothing) {
    for (const int id : {game::PASS_MAP, game::UNLOCK_CHAR}) {
        SCOPED_TRACE(id);
        const std::size_t n = AchieveView::achieveTargets(id).size();
        AchieveView::nextAchievement(id);  // the first stage is stored
        for (std::size_t i = 1; i < n + 3; ++i) {
            AchieveView::doneGetRewardAchievement(id);
            AchieveView::nextAchievement(id);
        }
        const auto stages = AchieveView::stagesOf(id);
        EXPECT_EQ(stages.size(), n);
        const std::string before = stored(id);
        AchieveView::nextAchievement(id);
        EXPECT_EQ(stored(id), before);
    }
}

TEST_F(AchieveRecords, ADamagedRecordReadsAsTheFirstStage) {
    std::string elevenStages;
    for (int i = 0; i < 11; ++i) elevenStages += std::string(i ? "'" : "") + "250/250,1/1,True";
    const std::string damaged[] = {
        "garbage",
        "0/200,5/10,Maybe",                      // announced neither True nor False
        "0/999,5/10,False",                      // a reward the track does not pay
        "0/200,5/11,False",                      // a target it does not have
        "100/200,5/10,False",                    // part of a reward
        "-1/200,5/10,False",                     // a negative number
        "0/200,999999999999/10,False",           // a count out of range
        "0/200,5/10",                            // a field missing
        "0/200,5/10,False'",                     // an empty stage
        "0/200,5/10,False'0/1000,5/50,False'x",  // a broken last stage
        "0/200, 5/10,False",                     // not plain digits
        std::string(5000, '0'),                  // far too long
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text.substr(0, 40));
        store(game::PLAYED, text);
        EXPECT_FALSE(AchieveView::parseRecord(game::PLAYED, text).has_value());
        EXPECT_EQ(last(game::PLAYED), (Five{"0", "200", "0", "10", "False"}));
        AchieveView::increaseAchievement(game::PLAYED);
        EXPECT_EQ(stored(game::PLAYED), "0/200,1/10,False") << "the next write replaces it";
    }
    store(game::PASS_MAP, elevenStages);
    EXPECT_EQ(AchieveView::stagesOf(game::PASS_MAP).size(), 1u) << "more stages than the track";
}

TEST_F(AchieveRecords, ItemsAndFinishedStages) {
    gd->level = static_cast<game::LEVEL_ID>(1);
    AchieveView::recordAchievement_PassLevel();  // the first stage's target is map 1
    AchieveView::recordAchievement_UnlockChar();
    const auto items = AchieveView::getAchievementItems();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[game::PASS_MAP][game::ACH_COUNT], "1");
    EXPECT_EQ(items[game::PASS_MAP][game::ACH_REWARDABLE], "True");
    EXPECT_EQ(items[game::WON][game::ACH_COUNT], "1");
    EXPECT_EQ(items[game::PLAYED][game::ACH_COUNT], "1");
    EXPECT_EQ(items[game::PLAYED][game::ACH_REWARDABLE], "False");
    EXPECT_EQ(items[game::UNLOCK_CHAR][game::ACH_REWARDABLE], "True");
    EXPECT_EQ(items[game::PLAYED][game::ACH_NOMORE], "False");
    // The titles and messages carry their one value: the target, or the map's name.
    EXPECT_NE(items[game::PLAYED][game::ACH_MSG].find("10"), std::string::npos);
    EXPECT_NE(items[game::PASS_MAP][game::ACH_TITLE].find(
                  game::SYSTEM_MSG::msgType(game::_SYS_TEXT_MAP_NAME_, 0)),
              std::string::npos);
    const auto finished = AchieveView::chechAchievementFinished();
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished[0][game::ACH_ID], "0");
    EXPECT_EQ(finished[1][game::ACH_ID], "3");
}

TEST_F(AchieveRecords, TheListStaysClosedAndTheAnnouncementStampsEachStage) {
    static_assert(!game::Constants::IS_ACHIEVEMENT_ON);
    game::AchievementView::create();
    EXPECT_EQ(game::AchievementView::_staticView, nullptr) << "off: nothing opens";

    AchieveView::doneAchievement(game::PASS_MAP, 1);
    AchieveView::increaseAchievement(game::UNLOCK_CHAR);
    ASSERT_EQ(AchieveView::chechAchievementFinished().size(), 2u);
    AchieveView::create();
    AchieveView* v = AchieveView::_staticView;
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(v->stampScale, 5);
    h->tap(480, 320);  // too early: the stamp still falls
    frames(3);
    EXPECT_EQ(AchieveView::clearItems.size(), 2u);
    h->advance(1);
    EXPECT_LE(v->stampScale, 1.0f);
    h->tap(480, 320);
    frames(3);
    EXPECT_EQ(last(game::PASS_MAP)[4], "True");
    EXPECT_EQ(AchieveView::clearItems.size(), 1u);
    EXPECT_GT(v->stampScale, 4) << "the stamp restarts for the next stage";
    h->advance(1);
    h->tap(480, 320);
    h->advance(0.5);
    EXPECT_EQ(last(game::UNLOCK_CHAR)[4], "True");
    EXPECT_FALSE(v->enabled()) << "closed after the last";
}

}  // namespace
