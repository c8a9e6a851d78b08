#pragma once
// The compat code of the save slots: brings a slot of an older layout (SaveSlotVersion) to
// the current one, one change at a time in the order of the version list, each repair
// behind isSlotVersionBefore(). The slot reader uses it on every slot it reads (in memory;
// nothing is written), and the game record runs it at start-up as the runtime's
// SaveMigration when the sealed "data_ver" is not "7.0", in one transaction:
//   1 every stored slot of an older layout is brought up to date and stored back, when the
//     result passes the slot check (a slot that stays damaged is kept as it was)
//   2 "data_ver" = "7.0"
//   3 the two keys of the oldest data version: their names are lost and no install of ours
//     ever wrote them, so nothing is deleted
//   4 "musicId" deleted and written again as 11
// A crash leaves the stores as they were, and the next start migrates again.
//
// The repairs, by the change a slot lacks:
//   SLV_VERSION_ITEM        "7.0" inserted at the head (the item 0 of an older slot stays)
//   SLV_WAY_AND_COSTUMES    0 inserted at 3, and at 4 the worn costume (wearSuit) of each
//                           seat of item 5; a seat that is no character id gets none, so
//                           the slot then fails the check
//   SLV_MAP_FLAGS .. SLV_GAME_ID   the item appended with its fill ("", 0, 0, 0): what the
//                           reader of an older slot ending early read there
//   a seat field            appended to every seat record with its fill

#include <string>

#include "engine/assets/Json.h"
#include "game/data/SaveMigration.h"
#include "game/data/SaveSlotVersion.h"

namespace game {

class SlotMigration : public SaveMigration {
public:
    void migrate(GameData& gameData, const std::string& storedVersion) override;
    // Registers a SlotMigration with the current runtime (the app's start-up does this
    // before it makes the game record).
    static void install();

    // Brings a slot list to the current layout and gives the layout it had. A slot that a
    // step cannot bring further (a damaged one) is left where the steps stopped, for the
    // slot check to refuse. Also for slots downloaded from the server.
    static SaveSlotVersion toCurrent(engine::JsonValue& slot);
    // The repair of one change on a slot of the layout just before it; false when the
    // slot is not of that shape.
    static bool applyChange(engine::JsonValue& slot, SaveSlotVersion change);
    // The map way and costumes step on one slot list; true when it changed.
    static bool reshape(engine::JsonValue& slot);
};

}  // namespace game
