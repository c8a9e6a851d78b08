#pragma once
// AchievementView: the list of the four achievement tracks, one row each with its cup,
// title, message, progress bar (for the summed tracks) and reward button. A finished
// stage's button pays its tokens, moves the track to its next stage and sends an ingot
// flying to the token counter; when it lands the list is read again and the announcement
// (AchieveView) opens for any stage finished and not yet announced. Unreachable while
// Constants::IS_ACHIEVEMENT_ON is false.

#include <string>
#include <vector>

#include "game/menus/AchieveView.h"
#include "game/shell/BasicView.h"

namespace game {

class AchievementView : public BasicView {
    ENGINE_BEHAVIOUR(AchievementView, BasicView)

public:
    static AchievementView* _staticView;
    static void create();  // nothing while the feature is off
    void expireView();
    void claim(int row);  // a rewardable row's button

    static constexpr float kIngotSpeed = 250;  // px/s to the left
    std::vector<AchieveView::Items> items;
    std::string tokenText;
    bool flying = false;
    Vector2 ingotPos;
    float ingotVy = 0;

protected:
    void onAwake() override;
    void onUpdate() override;
    void drawView() override;
    void OnDestroy() override;

private:
    void refresh();
    void landed();
    Rect board_{35, 30, 890, 580};
};

}  // namespace game
