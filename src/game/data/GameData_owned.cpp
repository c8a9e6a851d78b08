// The owned items of the game record: the sealed-store keys, their loaders and saver, the
// costume lookups and the map progress.

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TextUtil.h"
#include "game/data/DiceItemBoard.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/MyAppStore.h"
#include "game/data/TextTable.h"

namespace game {

std::string GameData::locale;
int GameData::ownedCoin = 0;
int GameData::ownedToken = 0;
// Play tickets per map, kept between 0 and kMaxTickets by the loader and the saver.
std::array<int, 28> GameData::ownedMaps{};
std::array<int, 48> GameData::ownedCards{};
std::array<int, 42> GameData::ownedVehicle{};
std::array<int, 42> GameData::ownedChars{};
std::array<int, 42> GameData::wearSuit{};
// Keyed by costume letter, a dash and the character id, as suitKey builds it. The value is a
// number as text, and a missing key is treated differently from "0" by the wear rules.
std::map<std::string, std::string> GameData::ownedSuit;
// Empty until loadOwnedTools first runs, which tells "not loaded" apart from "no tools".
std::optional<std::map<std::string, std::string>> GameData::ownedTool;

namespace {

// The variable exists so that its initializer registers the reset during static initialization. A
// new owned static must be cleared in this lambda as well, or it keeps its old value through a
// reset.
[[maybe_unused]] const bool kResetRegistered = [] {
    engine::Runtime::registerStaticReset("game.GameData.owned", [] {
        GameData::locale.clear();
        GameData::ownedCoin = 0;
        GameData::ownedToken = 0;
        GameData::ownedMaps.fill(0);
        GameData::ownedCards.fill(0);
        GameData::ownedVehicle.fill(0);
        GameData::ownedChars.fill(0);
        GameData::wearSuit.fill(0);
        GameData::ownedSuit.clear();
        GameData::ownedTool.reset();
    });
    return true;
}();

constexpr int kMaxTickets = 5;  // play tickets held per map

// Map themes that dress listed characters in the map's costume.
struct ForcedSuit {
    int level;
    int suit;
    std::vector<int> chars;
};
// A row applies when both the level and the character match. The order of ids inside a row has no
// effect, since the rows are only searched.
const std::array<ForcedSuit, 4> kForcedSuits{{
    {_LEVEL_WATER_, _SUIT_SWIM_, {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 13, 21, 23, 35}},
    {_LEVEL_TREASURE_, _SUIT_PIRATE_, {0, 1, 3, 4, 5, 8, 9, 10, 11, 35, 36, 2, 37, 7}},
    {_LEVEL_SEA_, _SUIT_UNDERSEA_, {0, 1, 2, 3, 4, 5, 7, 9, 11, 35, 36, 37, 8}},
    {_LEVEL_FAIRYISLAND, _SUIT_FAIRY_, {0, 1, 3, 4, 5, 7, 8, 9, 10, 11}},
}};

template <class List>
bool contains(const List& list, int v) {
    return std::find(std::begin(list), std::end(list), v) != std::end(list);
}

bool validChar(int id) {
    return id >= 0 && id < Constants::_MAX_CHAR_;
}

// Without a current game record the level reads as _LEVEL_MINI_, which no row of kForcedSuits
// names, so worn costumes apply.
int currentLevel() {
    const GameData* gd = GameData::current();
    return gd != nullptr ? gd->level : _LEVEL_MINI_;
}

// Costume 1 of character 12 gives "B-12". The same text follows "ownedSuit" in the sealed store,
// so changing the format would orphan stored costumes.
std::string suitKey(int suit, int charId) {
    return GameData::getStoreSuitID(suit) + "-" + std::to_string(charId);
}

// The costume table's entry: "1", "0", or nothing when the entry is missing.
const std::string* suitEntry(int suit, int charId) {
    auto it = GameData::ownedSuit.find(suitKey(suit, charId));
    return it == GameData::ownedSuit.end() ? nullptr : &it->second;
}

// Only the exact text "1" counts as owned; a missing entry does not.
bool ownsSuit(int suit, int charId) {
    const std::string* e = suitEntry(suit, charId);
    return e != nullptr && *e == "1";
}

// With no sealed store the default is returned, so the loaders still fill their tables.
int sealedInt(const std::string& key, int def) {
    engine::SealedStore* s = GameStores::sealed();
    return s != nullptr ? s->getInt(key, def) : def;
}

}  // namespace

// ---- loaders ----

void GameData::loadOwnedCoin() {
    ownedCoin = sealedInt("ownedCoin", 0);
}

void GameData::loadOwnedToken() {
    ownedToken = sealedInt("ownedToken", 0);
}

void GameData::loadOwnedTools() {
    // The map is created once and then updated in place, so codes outside the store list keep the
    // values they had.
    if (!ownedTool) ownedTool.emplace();
    for (const std::string& code : MyAppStore::getStoreTools())
        (*ownedTool)[code] = std::to_string(sealedInt("ownedTool-" + code, 0));
    engine::Runtime* rt = engine::Runtime::current();
    // The dice board keeps its own counts and has to be told after each load. Indexing "DO" or
    // "DE" adds an empty text when the code is absent, and count reads that as 0.
    if (DiceItemBoard* board = rt != nullptr ? rt->services().find<DiceItemBoard>() : nullptr) {
        auto count = [](const std::string& text) {
            int v = 0;
            std::from_chars(text.data(), text.data() + text.size(), v);
            return v;
        };
        board->setDiceItems(count((*ownedTool)["DO"]), count((*ownedTool)["DE"]));
    }
}

void GameData::loadOwnedCards() {
    const std::vector<int> default1 = MyAppStore::getCardsForDefault1();
    for (int id = 0; id < static_cast<int>(ownedCards.size()); ++id) {
        int& owned = ownedCards[static_cast<std::size_t>(id)];
        // The default differs per card: 1 for the cards in the default1 list, 0 for the rest. A
        // card that is not for sale reads 0 without a look at the store.
        owned = MyAppStore::cardForSale(id)
                    ? sealedInt("ownedCard" + std::to_string(id), contains(default1, id) ? 1 : 0)
                    : 0;
    }
}

void GameData::loadOwnedVehicles() {
    const std::vector<int> shown = MyAppStore::getVehicleForShowPlay();
    for (int id = 0; id < _MAX_CHAR_; ++id)
        ownedVehicle[static_cast<std::size_t>(id)] =
            contains(shown, id) ? sealedInt("ownedVehicle" + std::to_string(id), 0) : 0;
}

void GameData::loadOwnedChars() {
    const std::vector<int> playable = MyAppStore::getCharsForPlay();
    // Only characters for sale depend on the store. Others are owned when they are on the playable
    // list and not owned otherwise.
    for (int id = 0; id < _MAX_CHAR_; ++id)
        ownedChars[static_cast<std::size_t>(id)] =
            MyAppStore::charForSale(id) ? sealedInt("ownedChar" + std::to_string(id), 0)
                                        : (contains(playable, id) ? 1 : 0);
}

// Run loadOwnedChars first: the normal costume takes its value from ownedChars. Run this before
// loadWearSuits, which checks worn costumes against the table filled here.
void GameData::loadOwnedSuits() {
    const std::vector<int> initOpen = MyAppStore::getCharsForInitOpen();
    for (int id : MyAppStore::getCharsForPlay()) {
        for (int suit : MyAppStore::getSuitForPlay()) {
            int owned = 0;
            if (suit == _SUIT_NORMAL_) {
                // The normal costume has no stored key of its own. It is owned from the start for
                // the initially open characters, and for others it follows ownership of the
                // character.
                owned = contains(initOpen, id) ? 1 : ownedChars[static_cast<std::size_t>(id)];
            } else {
                owned = sealedInt("ownedSuit" + suitKey(suit, id), 0);
            }
            ownedSuit[suitKey(suit, id)] = std::to_string(owned);
        }
    }
}

void GameData::loadWearSuits() {
    const std::vector<int> playable = MyAppStore::getCharsForPlay();
    const std::vector<int> suits = MyAppStore::getSuitForPlay();
    if (engine::SealedStore* s = GameStores::sealed()) {
        // Writes a 0 for each playable character that has no key yet, grouped in one transaction.
        // Existing choices are left alone.
        GameStores::transaction([&] {
            for (int id : playable) {
                const std::string key = "wearSuit" + std::to_string(id);
                if (!s->hasKey(key)) s->setInt(key, 0);
            }
        });
    }
    for (int id : playable) {
        int worn = sealedInt("wearSuit" + std::to_string(id), 0);
        // A listed costume with no entry in the table is kept as worn; only an explicit "0"
        // rejects it.
        const std::string* entry = contains(suits, worn) ? suitEntry(worn, id) : nullptr;
        // A stored costume outside the edition's list is no costume the character can wear.
        if (!contains(suits, worn) || (entry != nullptr && *entry == "0")) {
            // Falls back to the first owned costume in list order, or to 0 when none is owned.
            // With costume 3 stored for character 5, "D-5" at "0" and "A-5" the first entry at
            // "1", the character wears 0. Only wearSuit changes; the stored choice stays.
            int first = 0;
            for (int suit : suits) {
                if (ownsSuit(suit, id)) {
                    first = suit;
                    break;
                }
            }
            worn = first;
        }
        wearSuit[static_cast<std::size_t>(id)] = worn;
    }
}

void GameData::loadOwnedMaps() {
    for (int id = 0; id < _LEVELS_; ++id) {
        const int stored =
            MyAppStore::mapForSale(id) ? sealedInt("ownedMap" + std::to_string(id), 0) : 0;
        // Stored counts outside the range are pulled in: 9 becomes 5 and -2 becomes 0.
        const int count = std::clamp(stored, 0, kMaxTickets);
        ownedMaps[static_cast<std::size_t>(id)] = count;
        engine::logInfo("loadOwnedMaps " + std::to_string(id) + ": " + std::to_string(count));
    }
}

void GameData::saveOwnedMaps() {
    engine::SealedStore* s = GameStores::sealed();
    GameStores::transaction([&] {
        for (int id = 0; id < _LEVELS_; ++id) {
            // Taken by reference, so the clamp corrects the count in memory as well as the one
            // written. Maps that are not for sale are zeroed in memory and their stored key is not
            // touched.
            int& count = ownedMaps[static_cast<std::size_t>(id)];
            count = std::clamp(count, 0, kMaxTickets);
            if (!MyAppStore::mapForSale(id)) {
                count = 0;
            } else if (s != nullptr) {
                s->setInt("ownedMap" + std::to_string(id), count);
            }
        }
    });
}

// Clears stored values only. The tables in memory keep their contents until the matching loader
// runs again. The plural families write one key per id on sale, and an unknown key changes
// nothing.
void GameData::zeroData(std::string_view key) {
    engine::SealedStore* s = GameStores::sealed();
    if (s == nullptr) return;
    GameStores::transaction([&] {
        if (key == "ownedToken") {
            s->setInt("ownedToken", 0);
        } else if (key == "ownedCard") {
            for (int id : MyAppStore::getCardsForSale())
                s->setInt("ownedCard" + std::to_string(id), 0);
        } else if (key == "ownedChar") {
            for (int id : MyAppStore::getCharsForSale())
                s->setInt("ownedChar" + std::to_string(id), 0);
        } else if (key == "ownedMap") {
            for (int id : MyAppStore::getMapsForSale())
                s->setInt("ownedMap" + std::to_string(id), 0);
        }
    });
}

// ---- costumes ----

std::string GameData::getStoreSuitID(int suitId) {
    // Costume 0 gives "A" and 25 gives "Z". An id outside that range gives an empty text.
    if (suitId < 0 || suitId > 25) return {};
    return std::string(1, static_cast<char>('A' + suitId));
}

int GameData::getSuitID(std::string_view letter) {
    // Looks at the first character only: "C" gives 2. Since 0 is also the answer for empty text
    // and for letters outside A to G, a caller cannot tell those from "A".
    if (letter.empty() || letter.front() < 'A' || letter.front() > 'G') return 0;
    return letter.front() - 'A';
}

std::string GameData::getSuit(int suitId) {
    switch (suitId) {
        case _SUIT_XMS_:
            return "xms_";
        case _SUIT_NY_:
            return "ny_";
        case _SUIT_SWIM_:
            return "swim_";
        case _SUIT_PIRATE_:
            return "pirate_";
        case _SUIT_UNDERSEA_:
            return "undersea_";
        case _SUIT_FAIRY_:
            return "fairy_";
        // The normal costume lands here too: an empty prefix means no costume part in the name.
        default:
            return {};
    }
}

std::optional<int> GameData::forcedSuit(int level, int charId) {
    for (const ForcedSuit& f : kForcedSuits)
        if (f.level == level && contains(f.chars, charId)) return f.suit;
    return std::nullopt;
}

// The map's costume wins over the player's choice. Otherwise the worn costume shows unless the
// table marks it "0"; a missing entry does not take it off.
int GameData::char_suit_id(int charId) {
    if (!validChar(charId)) return _SUIT_NORMAL_;
    if (auto forced = forcedSuit(currentLevel(), charId)) return *forced;
    const int worn = wearSuit[static_cast<std::size_t>(charId)];
    const std::string* entry = suitEntry(worn, charId);
    return entry != nullptr && *entry == "0" ? _SUIT_NORMAL_ : worn;
}

std::string GameData::suit_name(int charId) {
    return getSuit(char_suit_id(charId));
}

// Finds the next owned costume after the worn one, wrapping round the list. When the result equals
// the worn costume, there is nothing to switch to.
int GameData::char_nextsuit(int charId) {
    if (!validChar(charId)) return _SUIT_NORMAL_;
    if (auto forced = forcedSuit(currentLevel(), charId)) return *forced;
    const std::vector<int> suits = MyAppStore::getSuitForPlay();
    const int worn = wearSuit[static_cast<std::size_t>(charId)];
    // Must come before the start position is worked out, because the remainder by n would divide
    // by zero on an empty list.
    if (suits.empty()) return worn;
    const int n = static_cast<int>(suits.size());
    const auto at = std::find(suits.begin(), suits.end(), worn);
    // With costumes 0, 1, 2, 3 and 2 worn, the search starts at index 3 and tries 3, 0, 1, then 2,
    // which is skipped as worn. A worn costume missing from the list is treated as sitting at
    // index n, so a list of four starts at index 1.
    const int start =
        at != suits.end() ? (static_cast<int>(at - suits.begin()) + 1) % n : (n + 1) % n;
    for (int k = 0; k < n; ++k) {
        const int suit = suits[static_cast<std::size_t>((start + k) % n)];
        if (suit != worn && ownsSuit(suit, charId)) return suit;
    }
    return worn;
}

// Lists owned costumes in the order of the playable list. The map's forced costume plays no part
// here.
std::vector<int> GameData::char_suits(int charId) {
    std::vector<int> owned;
    for (int suit : MyAppStore::getSuitForPlay())
        if (ownsSuit(suit, charId)) owned.push_back(suit);
    return owned;
}

// ---- maps and progress ----

std::vector<int> GameData::getValidMaps() {
    const auto maps = MyAppStore::getMapsForPlay();
    return {maps.begin(), maps.end()};
}

void GameData::loadCompleteLevel(std::string_view) {
    // Clearing first means that an empty store, or a text with too few parts, leaves the remaining
    // levels not complete.
    completeLevel.fill(false);
    engine::SealedStore* s = GameStores::sealed();
    const std::string text = s != nullptr ? s->getString("completeLevel") : std::string();
    if (text.empty()) return;
    const TextTable::Lines parts = TextTable::splitAt(text, ",");
    // Only "True" makes a flag; any other word reads false, and parts past 28 are dropped.
    for (std::size_t i = 0; i < parts.size() && i < completeLevel.size(); ++i)
        completeLevel[i] = engine::equalsNoCase(parts[i], "true");
    // A wrong number of parts only causes a warning; the flags that could be read stay in force.
    if (parts.size() != completeLevel.size())
        engine::logWarning("completeLevel holds " + std::to_string(parts.size()) +
                           " flags instead of 28");
}

void GameData::setLevelComplete() {
    // A level outside the table marks nothing, but the text is still written below with the flags
    // as they are.
    if (level >= 0 && level < static_cast<int>(completeLevel.size()))
        completeLevel[static_cast<std::size_t>(level)] = true;
    if (engine::SealedStore* s = GameStores::sealed())
        s->setString("completeLevel", completeLevelText());
}

// Writes the form loadCompleteLevel reads: one word per level in index order, with commas between
// them and none at the end.
std::string GameData::completeLevelText() const {
    std::string text;
    for (std::size_t i = 0; i < completeLevel.size(); ++i) {
        if (i != 0) text += ",";
        text += completeLevel[i] ? "True" : "False";
    }
    return text;
}

std::vector<int> GameData::notCompleteLevels() const {
    std::vector<int> open;
    for (int id : MyAppStore::getMapsForPlay()) {
        // _LEVEL_SYDNEY_ is never reported as open, so it cannot hold back checkAllComplete. Ids
        // without a flag in the table are passed over as well.
        if (id == _LEVEL_SYDNEY_ || id < 0 || id >= static_cast<int>(completeLevel.size()))
            continue;
        if (completeLevel[static_cast<std::size_t>(id)]) continue;
        open.push_back(id);
        engine::logInfo("notCompleteLevels " + std::to_string(id));
    }
    return open;
}

// Also true when no playable map qualifies for the check. Each call writes one log line per open
// level through notCompleteLevels.
bool GameData::checkAllComplete() const {
    return notCompleteLevels().empty();
}

}  // namespace game
