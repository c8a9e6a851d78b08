#pragma once
// Brings the save slots of an older data version to the current layout when the game
// record starts (registered as the runtime's SaveMigration), and reshapes one downloaded
// slot the same way. The steps, in order:
//   1 the version text as a number ("1.2.3" reads 1.23, locale-free); below 1.9 every
//     stored slot gets "7.0" at its head
//   2 a slot whose item 3 is a list (the layout before the map way and costumes) gets 0 at
//     3 and at 4 the worn costume of each seat of item 5
//   3 "data_ver" = "7.0"
//   4 the two keys of the oldest data version: their names are lost and no install of ours
//     ever wrote them, so nothing is deleted
//   5 "musicId" deleted and written again as 11
// All of it is one transaction: a crash leaves the stores as they were, and the next
// start migrates again.

#include <optional>
#include <string_view>

#include "engine/assets/Json.h"
#include "game/data/SaveMigration.h"

namespace game {

class SlotMigration : public SaveMigration {
public:
    static constexpr double kHeadlessBelow = 1.9;  // versions below this lack the version item

    void migrate(GameData& gameData, const std::string& storedVersion) override;
    // Registers a SlotMigration with the current runtime (the app's start-up does this
    // before it makes the game record).
    static void install();

    // The version text as a number, or nothing when it is not one.
    static std::optional<double> versionNumber(std::string_view text);
    // Step 2 on one slot list; true when it changed. Costume ids come from wearSuit for
    // character ids 0..41; another id makes the slot unreadable, so it is left for the
    // slot reader to refuse.
    static bool reshape(engine::JsonValue& slot);
    // Steps 1 and 2 on one slot list of the given data version (also for downloads).
    static void upgrade(engine::JsonValue& slot, std::string_view storedVersion);
};

}  // namespace game
