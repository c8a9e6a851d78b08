// The characters a player may pick and the candidates for computer seats.

#include <algorithm>
#include <charconv>

#include "game/data/GameData.h"
#include "game/data/MyAppStore.h"

namespace game {

namespace {

template <class List>
bool contains(const List& list, int v) {
    return std::find(std::begin(list), std::end(list), v) != std::end(list);
}

// Removes the first match only and does nothing when the value is absent. The callers pass lists
// in which an id appears once.
void eraseValue(std::vector<int>& list, int v) {
    auto it = std::find(list.begin(), list.end(), v);
    if (it != list.end()) list.erase(it);
}

// The costume table's entry as a number; an absent or unreadable entry reads 0.
int suitCount(int suit, int charId) {
    auto it =
        GameData::ownedSuit.find(GameData::getStoreSuitID(suit) + "-" + std::to_string(charId));
    // An absent entry counts as 0, and a text that from_chars cannot read leaves v at 0 too, so
    // callers only have to test for a value above 0.
    if (it == GameData::ownedSuit.end()) return 0;
    int v = 0;
    std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
    return v;
}

constexpr std::array<int, 11> kAIFairyAndSea{0, 1, 3, 4, 5, 7, 9, 11, 35, 36, 37};
constexpr std::array<int, 10> kAIWater{0, 1, 2, 3, 4, 5, 7, 8, 9, 10};
constexpr std::array<int, 12> kAITreasure{0, 1, 3, 4, 5, 8, 9, 10, 11, 35, 36, 7};

}  // namespace

// Starts from each id whose ownedChars entry is 0, then takes back those for sale that own at
// least one playable costume. A character that is not for sale stays disabled whatever its
// costumes.
std::vector<int> GameData::getDisableChars() const {
    std::vector<int> disabled;
    for (int id = 0; id < _MAX_CHAR_; ++id)
        if (ownedChars[static_cast<std::size_t>(id)] == 0) disabled.push_back(id);
    const std::vector<int> suits = MyAppStore::getSuitForPlay();
    for (int id : MyAppStore::getCharsForSale()) {
        if (!contains(disabled, id)) continue;
        for (int suit : suits) {
            if (suitCount(suit, id) > 0) {
                eraseValue(disabled, id);
                break;
            }
        }
    }
    return disabled;
}

// Keeps the order of the playable list. Unlike getEnableChars, this one leaves out characters the
// player does not own.
std::vector<int> GameData::getEnablePlayChars() const {
    const std::vector<int> disabled = getDisableChars();
    std::vector<int> enabled;
    for (int id : MyAppStore::getCharsForPlay())
        if (!contains(disabled, id)) enabled.push_back(id);
    return enabled;
}

std::vector<int> GameData::getEnableAIChars() const {
    std::vector<int> result;
    // Skips ids already in the result, so a fixed list adds an id once at most.
    auto addFixed = [&](const auto& fixed) {
        for (int id : fixed)
            if (!contains(result, id)) result.push_back(id);
    };
    // These two maps do not return early: the fixed ids come first and the normal pool is appended
    // below. An id in both parts therefore appears more than once and is drawn more often.
    if (level == _LEVEL_FAIRYISLAND) addFixed(kAIFairyAndSea);
    if (level == _LEVEL_SEA_) addFixed(kAIFairyAndSea);
    if (level == _LEVEL_WATER_) {
        addFixed(kAIWater);
        return result;
    }
    if (level == _LEVEL_TREASURE_) {
        addFixed(kAITreasure);
        return result;
    }

    std::vector<int> playable = MyAppStore::getCharsForPlay();
    std::vector<int> disabled = getDisableChars();
    // The first map's characters may always sit at a computer seat.
    for (int id : _MAP_OPEN_CHAR_[0]) {
        if (contains(disabled, id)) {
            eraseValue(disabled, id);
        } else if (!contains(playable, id)) {
            playable.push_back(id);
        }
    }
    for (int id : playable) {
        if (contains(disabled, id)) continue;
        result.push_back(id);
        // One entry was pushed above and three follow here, so such a character has four chances
        // in this loop against one for a plain character.
        const int shown = char_suit_id(id);
        // A character in costume, or with one to switch to, is drawn more often.
        if (shown != _SUIT_NORMAL_ || char_nextsuit(id) != shown)
            result.insert(result.end(), 3, id);
    }
    return result;
}

std::vector<int> GameData::getEnableChars() {
    return MyAppStore::getCharsForPlay();
}

int GameData::numOfOwnedChars() {
    return static_cast<int>(
        std::count_if(ownedChars.begin(), ownedChars.end(), [](int v) { return v > 0; }));
}

}  // namespace game
