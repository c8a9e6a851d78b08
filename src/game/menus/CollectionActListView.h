#pragma once
// CollectionActListView: the collection event's board. It shows how many event items the
// player has gathered (a number, and a gauge full at 500), the event's three gifts
// ("GIFT-15", "GIFT-14", "GIFT-13") with a stamp on each one redeemed, and a claim button
// that turns on once the count reaches the smallest need of the gifts not yet redeemed.
// New stamps come one after another with a short scaling step sequence. The board is made
// on each opening and destroyed when it closes, its step sequence and timed calls with it.
//
// CollectionExchangeView: the gift a claim redeemed (its reward picture); its OK goes back
// to the board, which stamps the new gift.
//
// Both are reached by class name from the online layer ("expireView", "create").

#include <array>
#include <string>

#include "engine/core/Steps.h"
#include "engine/core/Task.h"
#include "game/shell/BasicView.h"

namespace game {

class CollectionActListView : public BasicView {
    ENGINE_BEHAVIOUR(CollectionActListView, BasicView)

public:
    static CollectionActListView* _staticView;
    static void create();
    // Reads the event and opens the board; while open it refreshes it in place.
    void expireView();
    engine::Task<> scaleIn();  // the stamps' step sequence

    static constexpr std::array<const char*, 3> kGifts = {"GIFT-15", "GIFT-14", "GIFT-13"};
    static constexpr int kFullGauge = 500;
    // The gauge's filled share for a count: 0 to 1.
    static float gaugeRatio(int collected);

    std::array<bool, 3> imgGot{};
    std::array<bool, 3> showedGot{};
    std::array<float, 3> showGotAnimate{3, 3, 3};
    int minimum_require = 0;

protected:
    void onAwake() override;
    void drawView() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void endSteps();
    engine::StepHandle stamps_;
    bool stampsRunning_ = false;
};

class CollectionExchangeView : public BasicView {
    ENGINE_BEHAVIOUR(CollectionExchangeView, BasicView)

public:
    static CollectionExchangeView* _staticView;
    static void create(const std::string& giftid);
    void expireView(const std::string& giftid);
    // The reward picture of a gift id, "" for one outside the table.
    static std::string rewardPicture(const std::string& giftid);

    std::string reward_pic_name;

protected:
    void onAwake() override;
    void drawView() override;
    void OnDestroy() override;
};

}  // namespace game
