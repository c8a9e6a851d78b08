// Activity: the daily check-in's awards and the read marks it clears.

#include "engine/assets/Json.h"
#include "engine/core/Runtime.h"
#include "game/data/GameStores.h"
#include "game/online/Activity.h"

namespace game {

nlohmann::json Activity::dailyActivity;
int Activity::daily_day = 0;

namespace {
const bool kDailyReset = [] {
    // Puts back the initial state: null awards and day 0.
    engine::Runtime::registerStaticReset("online.Activity.daily", [] {
        Activity::dailyActivity = nlohmann::json();
        Activity::daily_day = 0;
    });
    return true;
}();
}  // namespace

// Removes marks from the sealed store only; without a store nothing happens.
void Activity::clearReadDaily() {
    (void)kDailyReset;
    engine::SealedStore* s = GameStores::sealed();
    if (s == nullptr) return;
    for (const std::string& text : activityList) {
        const std::optional<engine::JsonValue> entry = engine::parseJson(text);
        // An entry that does not parse or is not an object is skipped on its own, so the remaining
        // entries are still handled.
        if (!entry || !entry->is_object()) continue;
        if (engine::jsonText(entry->value("Type", engine::JsonValue())) != "ticket") continue;
        const std::string id = engine::jsonText(entry->value("ActivityID", engine::JsonValue()));
        // Without an id the key would be the bare prefix, so such an entry is passed over.
        if (!id.empty()) s->deleteKey("readAID" + id);
    }
}

}  // namespace game
