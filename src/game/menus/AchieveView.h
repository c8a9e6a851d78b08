#pragma once
// The achievement tracks and the announcement of a finished stage.
//
// Four counted tracks (ACHIEVE_ID), each a list of stages with a target and a token
// reward. A track's record is a text in the sealed store under the track's key: the stages
// reached so far joined by "'", the last being the current one; a stage is
// "earned/reward,count/target,announced" (announced "True" or "False"; earned equals reward
// once the reward was paid). With no record a track reads as its first stage.
//
// A stored record is read defensively: it must have 1 to the track's number of stages,
// each stage's reward and target those of the track's table at that place, earned 0 or the
// reward, a count from 0 to kMaxCount and announced "True" or "False". Anything else reads
// as the first stage (and is replaced at the next write).
//
// AchieveView shows the first of `clearItems`, the stages finished and not yet announced,
// with an OK stamp that shrinks from scale 5 to 1; then a tap marks it announced and shows
// the next, or closes. The feature is off (Constants::IS_ACHIEVEMENT_ON): nothing counts
// progress or opens either screen.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/data/Achieve.h"
#include "game/shell/BasicView.h"

namespace game {

enum ACHIEVE_LEVEL_TYPE : int { ACH_INDEPENDENT = 0, ACH_SUM_INDEP = 1, ACH_SUM = 2 };

// The places of a track's item list.
enum ACHIEVE_INDEX : int {
    ACH_ID = 0,
    ACH_TYPE = 1,
    ACH_TITLE = 2,
    ACH_MSG = 3,
    ACH_EARNED = 4,
    ACH_REWARD = 5,
    ACH_COUNT = 6,
    ACH_TARGET = 7,
    ACH_ANNOUNCED = 8,
    ACH_REWARDABLE = 9,
    ACH_NOMORE = 10,
};

class AchieveView : public BasicView {
    ENGINE_BEHAVIOUR(AchieveView, BasicView)

public:
    static constexpr int kTracks = 4;
    static constexpr long long kMaxCount = 100'000'000;
    static constexpr std::size_t kMaxRecordBytes = 4096;

    struct Stage {
        long long earned = 0;
        long long reward = 0;
        long long count = 0;
        long long target = 0;
        bool announced = false;
        bool operator==(const Stage&) const = default;
    };
    using Items = std::array<std::string, 11>;

    // ---- the tables ----
    static const std::array<const char*, kTracks> achieveTitles;  // the store keys
    static const std::array<int, kTracks> achieveTypes;
    static const std::vector<long long>& achieveTargets(int id);
    static const std::vector<long long>& achieveRewards(int id);

    // ---- the record operations ----
    static std::array<std::string, 5> getLastAchievement(int id);
    static std::string getDefaultAchievement(int id);
    static std::string recordAchievement(int id, long long earn, long long reward, long long count,
                                         long long target, bool announced);
    static void increaseAchievement(int id);
    static void doneAchievement(int id, long long times);
    static void doneGetRewardAchievement(int id);
    static void nextAchievement(int id);
    static void recordAchievement_PassLevel();
    static void recordAchievement_UnlockChar();
    static std::vector<Items> getAchievementItems();
    static std::vector<Items> chechAchievementFinished();

    // The record text of a track as stages: the stored text read defensively (nothing when
    // it is missing or damaged), and the stages written back as text.
    static std::optional<std::vector<Stage>> parseRecord(int id, const std::string& text);
    static std::string formatRecord(const std::vector<Stage>& stages);
    static std::vector<Stage> stagesOf(int id);  // the stored record, or the first stage

    static std::vector<Items> clearItems;
    static std::vector<std::string> achieveStrings;  // the "Achieve" table, loaded once

    // ---- the announcement ----
    static AchieveView* _staticView;
    static void create();
    void expireView();
    float stampScale = 5;
    float stampTimer = 0;

protected:
    void onAwake() override;
    void onUpdate() override;
    void drawView() override;
    void OnDestroy() override;
};

}  // namespace game
