#pragma once
// The headless advert service: it shows nothing and does what the test scripts.
//   - loads: Loaded, FailedToLoad with a text, or the null report (FailedToLoad with an
//     empty message); while adverts are unavailable every load fails
//   - shows of a loaded advert: Closes (Opened, Impression, Closed), ClosesWithReward
//     (Opened, Impression, Reward, Closed), FailsToShow, or StaysOpen until close()
//   - a show with nothing loaded reports Closed, so the game never waits on it
// Every call is recorded as a line ("load full-screen unit-1", "show rewarded video",
// "destroy banner") for tests to compare. Events arrive on the main loop, a frame later.

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/AdService.h"
#include "engine/platform/MainLoopQueue.h"

namespace backend {

class ScriptedAdService final : public engine::AdService {
public:
    enum class LoadOutcome { Loaded, Fails, NullReport };
    enum class ShowOutcome { Closes, ClosesWithReward, FailsToShow, StaysOpen };

    explicit ScriptedAdService(engine::Runtime& rt, bool available = false);

    // Scripting; each setting holds until changed.
    void setAvailable(bool on) { available_ = on; }
    void setLoadOutcome(engine::AdFormat format, LoadOutcome outcome,
                        std::string error = "no fill");
    void setShowOutcome(engine::AdFormat format, ShowOutcome outcome);
    // Ends an advert left open (StaysOpen), granting the reward first when asked.
    bool close(bool withReward = false);
    const std::vector<std::string>& calls() const { return calls_; }

    bool available() const override { return available_; }
    void load(engine::AdFormat format, const std::string& unitId) override;
    bool isLoaded(engine::AdFormat format) const override;
    bool show(engine::AdFormat format) override;
    void destroy(engine::AdFormat format) override;
    bool showing() const override { return open_; }

private:
    struct Script {
        LoadOutcome load = LoadOutcome::Loaded;
        std::string error = "no fill";
        ShowOutcome show = ShowOutcome::Closes;
        bool loaded = false;
    };
    void post(engine::AdFormat format, engine::AdEventKind kind, std::string message = {},
              double amount = 0, std::string currency = {});
    Script& script(engine::AdFormat f) { return scripts_[static_cast<std::size_t>(f)]; }
    const Script& script(engine::AdFormat f) const { return scripts_[static_cast<std::size_t>(f)]; }

    engine::MainLoopQueue queue_;
    bool available_;
    Script scripts_[3];
    bool open_ = false;
    engine::AdFormat openFormat_ = engine::AdFormat::FullScreen;
    std::vector<std::string> calls_;
};

}  // namespace backend
