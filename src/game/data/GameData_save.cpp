// Save slots, their summary, game ids and the lottery operations of the game record.

#include <algorithm>
#include <sstream>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/JsonPrefs.h"
#include "game/data/SaveSlot.h"
#include "game/data/SlotParts.h"
#include "game/data/StockSystem.h"

namespace game {

namespace {

template <class T>
T* service() {
    engine::Runtime* rt = engine::Runtime::current();
    return rt != nullptr ? rt->services().find<T>() : nullptr;
}

bool validSlot(int slot) {
    return slot >= 0 && slot < GameData::_SAVELOAD_DATA_NUMS_;
}

std::string rewardKey(int id) {
    return "reward" + std::to_string(id);
}

// Deletes "reward" + id for every game id not in used.
void clearRewardsExcept(const std::vector<int>& used) {
    engine::SealedStore* sealed = GameStores::sealed();
    if (sealed == nullptr) return;
    GameStores::transaction([&] {
        for (int id = 0; id <= SaveSlot::kMaxGameId; ++id)
            if (std::find(used.begin(), used.end(), id) == used.end())
                sealed->deleteKey(rewardKey(id));
    });
}

}  // namespace

bool GameData::saveGame(int slot) {
    if (!validSlot(slot)) {
        engine::logError("saveGame: no slot " + std::to_string(slot));
        return false;
    }
    const SeatRecords* seats = service<SeatRecords>();
    const BoardRecord* board = service<BoardRecord>();
    engine::Stores* stores = GameStores::find();
    if (seats == nullptr || board == nullptr || stores == nullptr) {
        engine::logError("saveGame: seats, board or stores missing; slot " + std::to_string(slot) +
                         " not written");
        return false;
    }
    // A game record out of step with itself (seat lists of different lengths, no seats)
    // would overwrite a good slot with one no load accepts: the old slot stays then.
    std::string error;
    bool written = false;
    // The slot and its market commit together: after a crash both are old or both new.
    const bool ok = stores->transaction([&] {
        const engine::JsonValue list = SaveSlot::build(*this, *seats, *board);
        if (!SaveSlot::check(list, &error)) return;
        JsonPrefs::SetArrayList(saveSlotKey(slot), list);
        StockSystem::saveSystem(slot);
        written = true;
    });
    if (!written) {
        engine::logError("saveGame: slot " + std::to_string(slot) + " not written: " + error);
        return false;
    }
    if (!ok) engine::logError("saveGame: slot " + std::to_string(slot) + " not committed");
    return ok;
}

std::optional<engine::JsonValue> GameData::loadGame(int slot) const {
    if (!validSlot(slot)) return std::nullopt;
    std::optional<engine::JsonValue> list = JsonPrefs::GetArrayList(saveSlotKey(slot));
    if (!list) return std::nullopt;
    // An older layout comes back in the current one; the stored slot stays as it is.
    std::string error;
    std::optional<engine::JsonValue> current = SaveSlot::readable(std::move(*list), &error);
    if (!current) engine::logError("save slot " + std::to_string(slot) + " is damaged: " + error);
    return current;
}

SlotSummary GameData::loadGameInfo(int slot) const {
    if (!validSlot(slot)) return {};
    engine::PrefStore* plain = GameStores::plain();
    if (plain == nullptr || !plain->hasKey(saveSlotKey(slot))) return {};
    std::optional<engine::JsonValue> list = JsonPrefs::GetArrayList(saveSlotKey(slot));
    if (!list) {
        // Something is stored, but it is not a list: that is damage, not an empty slot.
        SlotSummary s;
        s.state = SlotSummary::State::Damaged;
        s.error = "not a JSON list";
        return s;
    }
    return SaveSlot::summary(*list);
}

std::vector<int> GameData::slotGameIds() const {
    std::vector<int> ids;
    for (int n = 0; n < _SAVELOAD_DATA_NUMS_; ++n) {
        const SlotSummary s = loadGameInfo(n);
        if (s.state == SlotSummary::State::Ready)
            ids.push_back(engine::jsonInt(s.info[LOADGAME_INFO::UID]));
    }
    return ids;
}

void GameData::clearRecordGameID() {
    if (GameStores::sealed() == nullptr) return;
    clearRewardsExcept(slotGameIds());
}

int GameData::newUniqueGameID() {
    // One read of the slots serves both steps: clearing rewards changes no slot.
    const std::vector<int> used = slotGameIds();
    clearRewardsExcept(used);
    // At most four slots are in use, so six ids stay free and the draw ends.
    while (true) {
        const int id = rand.Next(SaveSlot::kMaxGameId + 1);
        if (std::find(used.begin(), used.end(), id) == used.end()) return id;
    }
}

void GameData::recordGameID(int id) {
    if (engine::SealedStore* sealed = GameStores::sealed())
        sealed->setString(rewardKey(id), "done");
}

bool GameData::isRewardableGameID(int id) const {
    engine::SealedStore* sealed = GameStores::sealed();
    return (sealed != nullptr ? sealed->getString(rewardKey(id), "never") : "never") == "never";
}

int GameData::getRewardAllWin() {
    if (engine::SealedStore* sealed = GameStores::sealed()) sealed->setString("rewardAll", "done");
    return 0;
}

int GameData::aLottoAmount() {
    const GameData* gd = current();
    const int money = gd != nullptr ? gd->defaultMoney : 0;
    if (money == 50000) return 1000;
    if (money == 100000) return 2000;
    return 3000;
}

std::vector<int> GameData::validLotto() {
    std::vector<bool> held(static_cast<std::size_t>(LOTTO_NUM_MAX) + 1, false);
    const GameData* gd = current();
    const PlaySeats* seats = service<PlaySeats>();
    if (gd != nullptr && seats != nullptr) {
        for (int id : gd->playTurnIds) {
            if (!seats->hasSeat(id) || seats->isBankrupt(id)) continue;
            std::stringstream numbers(seats->lotteries(id));
            std::string part;
            while (std::getline(numbers, part, ',')) {
                // Held numbers come from a seat record: anything but 1..28 holds nothing.
                const auto n = JsonPrefs::parseInt(part);
                if (n && *n >= 1 && *n <= LOTTO_NUM_MAX) held[static_cast<std::size_t>(*n)] = true;
            }
        }
    }
    std::vector<int> free;
    for (int n = 1; n <= LOTTO_NUM_MAX; ++n)
        if (!held[static_cast<std::size_t>(n)]) free.push_back(n);
    return free;
}

}  // namespace game
