// The compat code of the save slots: the repairs of older layouts and the start-up migration.

#include "game/data/SlotMigration.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/JsonPrefs.h"
#include "game/data/SaveSlot.h"

namespace game {

namespace {

using engine::JsonValue;

JsonValue fillValue(const char* json) {
    return engine::parseJson(json).value_or(JsonValue());
}

}  // namespace

bool SlotMigration::reshape(JsonValue& slot) {
    if (!slot.is_array() || slot.size() < 4 || !slot[3].is_array()) return false;
    // The seat list is item 3 now and item 5 once the two new items are in.
    JsonValue suits = JsonValue::array();
    for (const JsonValue& item : slot[3]) {
        const int id = engine::jsonInt(item, -1);
        // A seat that is not a character gets no costume entry; the slot check then finds
        // the lists of different lengths and the slot reads as damaged.
        if (id >= 0 && id < static_cast<int>(GameData::wearSuit.size()))
            suits.push_back(GameData::wearSuit[static_cast<std::size_t>(id)]);
    }
    slot.insert(slot.begin() + 3, JsonValue(0));
    slot.insert(slot.begin() + 4, suits);
    return true;
}

bool SlotMigration::applyChange(JsonValue& slot, SaveSlotVersion change) {
    if (!slot.is_array() || change <= SLV_BASE || change >= SLV_END) return false;
    switch (change) {
        case SLV_VERSION_ITEM:
            slot.insert(slot.begin(), JsonValue(GameData::versionName()));
            return true;
        case SLV_WAY_AND_COSTUMES:
            return reshape(slot);
        default:
            break;
    }
    const auto before = static_cast<SaveSlotVersion>(change - 1);
    const int n = slotSeatCount(slot, before);
    if (n == 0) return false;
    if (const SlotField* f = slotFieldAddedBy(change); f != nullptr && f->fill != nullptr) {
        const int at = slotItemPosition(f->index, change, n);
        if (at < 0 || static_cast<std::size_t>(at) > slot.size()) return false;
        slot.insert(slot.begin() + at, fillValue(f->fill));
        return true;
    }
    if (const SeatField* f = seatFieldAddedBy(change)) {
        const int first = slotItemPosition(SVINDEX_CHARS, before, n);
        if (slot.size() < static_cast<std::size_t>(first + n)) return false;
        for (int i = 0; i < n; ++i) {
            JsonValue& record = slot[static_cast<std::size_t>(first + i)];
            if (!record.is_array()) return false;
            record.push_back(fillValue(f->fill));
        }
        return true;
    }
    return false;
}

SaveSlotVersion SlotMigration::toCurrent(JsonValue& slot) {
    const SaveSlotVersion from = slotVersionOf(slot);
    SaveSlotVersion at = from;
    while (isSlotVersionBefore(at, kCurrentSlotVersion)) {
        if (!applyChange(slot, static_cast<SaveSlotVersion>(at + 1))) break;
        // Each repair must move the slot on; one that does not leaves a damaged slot.
        const SaveSlotVersion now = slotVersionOf(slot);
        if (now <= at) break;
        at = now;
    }
    return from;
}

void SlotMigration::migrate(GameData& gameData, const std::string& storedVersion) {
    engine::PrefStore* plain = GameStores::plain();
    engine::SealedStore* sealed = GameStores::sealed();
    if (plain == nullptr || sealed == nullptr) return;
    GameStores::transaction([&] {
        for (int n = 0; n < GameData::_SAVELOAD_DATA_NUMS_; ++n) {
            const std::string key = GameData::saveSlotKey(n);
            std::optional<JsonValue> slot = JsonPrefs::GetArrayList(key);
            if (!slot) continue;
            const SaveSlotVersion from = toCurrent(*slot);
            if (from == kCurrentSlotVersion) continue;
            std::string why;
            if (!SaveSlot::check(*slot, &why)) {
                // Stored back it would be no more readable, and the original would be lost.
                engine::logError("save slot " + std::to_string(n) + " of layout " +
                                 slotVersionName(from) + " stays as it is: " + why);
                continue;
            }
            JsonPrefs::SetArrayList(key, *slot);
            engine::logInfo("save slot " + std::to_string(n) + " brought from layout " +
                            slotVersionName(from) + " to " + slotVersionName(kCurrentSlotVersion));
        }
        sealed->setString(GameData::kDataVersionKey, GameData::versionName());
        plain->deleteKey("musicId");
        plain->setInt("musicId", 11);
    });
    gameData.musicId = 11;
    engine::logInfo("save slots migrated from data version " + storedVersion);
}

void SlotMigration::install() {
    if (engine::Runtime* rt = engine::Runtime::current())
        rt->services().set<SaveMigration>(std::make_unique<SlotMigration>());
}

}  // namespace game
