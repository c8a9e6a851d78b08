// The start-up migration of older save slots.

#include "game/data/SlotMigration.h"

#include <charconv>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/JsonPrefs.h"

namespace game {

std::optional<double> SlotMigration::versionNumber(std::string_view text) {
    const std::string repaired = Game::stringToFloat(text);
    double value = 0;
    const char* b = repaired.data();
    const char* e = b + repaired.size();
    auto [ptr, ec] = std::from_chars(b, e, value);
    if (b == e || ec != std::errc{} || ptr != e) return std::nullopt;
    return value;
}

bool SlotMigration::reshape(engine::JsonValue& slot) {
    if (!slot.is_array() || slot.size() < 4 || !slot[3].is_array()) return false;
    // The seat list is item 3 now and item 5 once the two new items are in.
    engine::JsonValue suits = engine::JsonValue::array();
    {
        for (const engine::JsonValue& item : slot[3]) {
            const int id = engine::jsonInt(item, -1);
            // A seat that is not a character gets no costume entry; the slot reader then
            // finds the lists of different lengths and shows the slot as damaged.
            if (id >= 0 && id < static_cast<int>(GameData::wearSuit.size()))
                suits.push_back(GameData::wearSuit[static_cast<std::size_t>(id)]);
        }
    }
    slot.insert(slot.begin() + 3, engine::JsonValue(0));
    slot.insert(slot.begin() + 4, suits);
    return true;
}

void SlotMigration::upgrade(engine::JsonValue& slot, std::string_view storedVersion) {
    if (!slot.is_array()) return;
    const auto v = versionNumber(storedVersion);
    // An unreadable version counts as the oldest, as the stored default "0" does.
    if (!v || *v < kHeadlessBelow)
        slot.insert(slot.begin(), engine::JsonValue(GameData::versionName()));
    reshape(slot);
}

void SlotMigration::migrate(GameData& gameData, const std::string& storedVersion) {
    engine::PrefStore* plain = GameStores::plain();
    engine::SealedStore* sealed = GameStores::sealed();
    if (plain == nullptr || sealed == nullptr) return;
    GameStores::transaction([&] {
        for (int n = 0; n < GameData::_SAVELOAD_DATA_NUMS_; ++n) {
            const std::string key = GameData::saveSlotKey(n);
            std::optional<engine::JsonValue> slot = JsonPrefs::GetArrayList(key);
            if (!slot) continue;
            const engine::JsonValue before = *slot;
            upgrade(*slot, storedVersion);
            if (*slot != before) JsonPrefs::SetArrayList(key, *slot);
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
