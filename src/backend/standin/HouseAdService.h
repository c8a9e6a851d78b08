#pragma once
// Our stand-in for the advert service: instead of someone else's adverts it shows a house
// advert, a full-screen card of the game itself, over everything.
//   - A full-screen card can be closed (a tap on its close mark, or the back key) once it
//     has shown kClosableAfter seconds of game time; it then reports Closed.
//   - A rewarded card grants its reward (Reward, 1 "coin") when it has shown
//     kRewardAfter seconds; closed before that, it reports Closed with no reward.
//   - A banner is a 300x250 card at the top of the screen until destroyed.
// Loads succeed while the "adverts available" capability is on; otherwise they fail, and
// a show with nothing loaded reports Closed on the next frame, so the game goes on as if
// an advert had come and gone. Events arrive on the main loop, a frame after their cause.
// HouseAdvertView draws the cards and takes the player's close.

#include <optional>

#include "engine/core/Runtime.h"
#include "engine/core/Ticks.h"
#include "engine/platform/AdService.h"
#include "engine/platform/MainLoopQueue.h"

namespace backend {

class HouseAdService final : public engine::AdService {
public:
    static constexpr double kClosableAfter = 3.0;  // seconds before the close mark works
    static constexpr double kRewardAfter = 5.0;    // seconds a rewarded card must run

    HouseAdService(engine::Runtime& rt, bool available);
    ~HouseAdService() override;

    bool available() const override { return available_; }
    void setAvailable(bool on) { available_ = on; }
    void load(engine::AdFormat format, const std::string& unitId) override;
    bool isLoaded(engine::AdFormat format) const override;
    bool show(engine::AdFormat format) override;
    void destroy(engine::AdFormat format) override;
    bool showing() const override { return card_.has_value(); }

    // The card on screen, for the view.
    struct Card {
        engine::AdFormat format = engine::AdFormat::FullScreen;
        engine::Ticks shownAt = 0;
        bool rewarded = false;  // the reward was granted
    };
    const std::optional<Card>& card() const { return card_; }
    double cardSeconds() const;  // how long the card has shown
    bool canClose() const;       // the close mark works
    bool requestClose();         // the player's close; false (ignored) before kClosableAfter
    bool bannerShown() const { return banner_; }

private:
    void post(engine::AdFormat format, engine::AdEventKind kind, std::string message = {},
              double amount = 0, std::string currency = {});
    void tick();

    engine::Runtime& rt_;
    engine::MainLoopQueue queue_;
    bool available_;
    bool loaded_[3] = {false, false, false};
    bool banner_ = false;
    std::optional<Card> card_;
    engine::Runtime::HookId hook_ = 0;
    engine::Runtime::HookId pending_ = 0;
};

}  // namespace backend
