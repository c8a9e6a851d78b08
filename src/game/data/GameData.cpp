// The game record's start-up steps and its settings.

#include "game/data/GameData.h"

#include "generated/PackTags.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/Stores.h"
#include "game/data/GameStores.h"
#include "game/data/MyAppStore.h"
#include "game/data/MySettings.h"
#include "game/data/SaveMigration.h"
#include "game/data/SealedKeySetting.h"
#include "game/data/SystemLanguage.h"
#include "game/data/ViewStatics.h"

namespace game {

namespace {

// The constructor sets this and the destructor clears it, so it never owns the record.
GameData* g_current = nullptr;

// The flag's value is unused; its initialiser exists to register the reset at program start, so a
// new runtime doesn't inherit a pointer to the previous runtime's record.
[[maybe_unused]] const bool kResetRegistered = [] {
    engine::Runtime::registerStaticReset("game.GameData.current", [] { g_current = nullptr; });
    return true;
}();

// The settings keys of the plain store, in the order saveGameSysSettings writes them.
constexpr const char* kFirstLaunch = "firstLaunch";
// These texts are the names under which settings are already stored. Changing one orphans the
// saved value, and the setting then reads as absent.
constexpr const char* kIsSound = "isSound";
constexpr const char* kVolMusic = "volMusic";
constexpr const char* kVolSound = "volSound";
constexpr const char* kShowHintMiniMap = "showHintMiniMap";
constexpr const char* kShowWord = "showWord";
constexpr const char* kWalkSpeed = "walkSpeed";
constexpr const char* kMusicId = "musicId";
constexpr const char* kLanguage = "language";

// Null without a runtime or without the service, so callers test the result before each use.
ViewStatics* viewStatics() {
    engine::Runtime* rt = engine::Runtime::current();
    return rt != nullptr ? rt->services().find<ViewStatics>() : nullptr;
}

bool offered(int language) {
    const auto langs = MySettings::languages();
    return std::find(langs.begin(), langs.end(), language) != langs.end();
}

}  // namespace

GameData* GameData::current() {
    return g_current;
}

std::string GameData::saveSlotKey(int slot) {
    return "saveGameId[" + std::to_string(slot) + "]";
}

// Steps 3 to 9 read or write the stores, so the stores must be opened first. The field defaults of
// step 7 must precede the settings load, because a first launch stores those fields as the
// player's settings.
GameData::GameData() {
    // 1. The fields hold their first values from their initialisers.
    if (g_current != nullptr)
        engine::logWarning("a second game record was made; it replaces the first");
    g_current = this;
    if (engine::Runtime* rt = engine::Runtime::current()) {
        const engine::LocalDateTime today = rt->wallClock().localNow();
        gameDate = engine::LocalDateTime{};
        gameDate.year = today.year;
        // With days counted from 1970-01-01, a Thursday, day 0 gives 11 % 7 = 4, so Sunday is 0.
        // For 2024, day 19723 leaves 4, and 15 % 7 = 1, a Monday. Adding 11 also keeps the sum
        // positive for years before 1970, where the first remainder can be as low as -6.
        gameDate.weekday =
            static_cast<int>(((engine::daysFromCivil(today.year, 1, 1) % 7) + 11) % 7);
    }
    openStores();       // 2
    versionMarkWipe();  // 3
    musicId = 11;       // 4
    if (ViewStatics* v = viewStatics()) v->setMusicId(11);
    // Runs before the counters get first values, so step 6 fills only the keys that are still
    // absent after a migration.
    migrateIfOlder();    // 5
    initItemCounters();  // 6
    playSuits.clear();   // 7
    playTurnIds.clear();
    aiCharId.clear();
    cardBufferArr.clear();
    autoSave = true;
    walkSpeed = kDefaultWalkSpeed;
    cardMax = 20;
    volMusic = 0.6f;
    volSound = 1.0f;
    diceMode = _DICE_NORMAL_;
    showNewChar = -1;
    // Must come before the settings load, whose first-launch save writes the language field.
    chooseFirstLanguage();  // 8
    loadGameSysSettings();  // 9
}

// When a second record has replaced this one, the pointer already names the newer record and must
// survive this destruction.
GameData::~GameData() {
    if (g_current == this) g_current = nullptr;
}

// Stores already registered with the runtime are reused, so a second record in the same run does
// not open them again.
void GameData::openStores() {
    engine::Runtime* rt = engine::Runtime::current();
    if (rt == nullptr || rt->services().find<engine::Stores>() != nullptr) return;
    std::string error;
    auto stores = engine::Stores::open(rt->dataDir(), SealedKeySetting::keyStrings(), &error);
    if (stores) rt->services().set(std::move(stores));
    // A failure is logged by Stores::open; the game then runs on its defaults.
}

// Once the mark is stored, later starts return at the comparison, so the slots are wiped once per
// value of kVersionMark.
void GameData::versionMarkWipe() {
    engine::PrefStore* prefs = GameStores::plain();
    if (prefs == nullptr || prefs->getString(kVersionMarkKey) == kVersionMark) return;
    // The mark and the wipe go together, so a crash never leaves one without the other.
    // The market records "system[N]" stay.
    GameStores::transaction([&] {
        prefs->setString(kVersionMarkKey, kVersionMark);
        for (int n = 0; n < _SAVELOAD_DATA_NUMS_; ++n) prefs->deleteKey(saveSlotKey(n));
    });
}

void GameData::migrateIfOlder() {
    engine::SealedStore* sealed = GameStores::sealed();
    if (sealed == nullptr) return;
    // An absent version reads as "0", so a fresh store also goes through the migration path. The
    // comparison is plain text equality: "7" would count as different from "7.0".
    const std::string stored = sealed->getString(kDataVersionKey, "0");
    if (stored == versionName()) return;
    engine::Runtime* rt = engine::Runtime::current();
    SaveMigration* migration = rt != nullptr ? rt->services().find<SaveMigration>() : nullptr;
    if (migration == nullptr) {
        engine::logWarning("stored data version " + stored +
                           " is older, but no save migration is installed");
        return;
    }
    migration->migrate(*this, stored);
}

void GameData::initItemCounters() {
    engine::SealedStore* sealed = GameStores::sealed();
    if (sealed == nullptr) return;
    // A key counts as absent when reading it with the default -1 gives -1.
    auto absent = [&](const std::string& key) { return sealed->getInt(key, -1) == -1; };
    GameStores::transaction([&] {
        if (absent("ownedToken")) sealed->setInt("ownedToken", 0);
        // Leaves only the lambda: without login the token counter is still initialised, while
        // coins and cards are left untouched.
        if (!MySettings::IS_LOGIN()) return;
        if (absent("ownedCoin")) sealed->setInt("ownedCoin", 0);
        const std::vector<int> default1 = MyAppStore::getCardsForDefault1();
        for (int id : MyAppStore::getCardsForSale()) {
            const std::string key = "ownedCard" + std::to_string(id);
            if (!absent(key)) continue;
            // A card for sale that is also in the default list starts with one copy, any other
            // with none. Counts already stored were skipped above, so a restart never refills
            // them.
            const bool one = std::find(default1.begin(), default1.end(), id) != default1.end();
            sealed->setInt(key, one ? 1 : 0);
        }
    });
}

void GameData::chooseFirstLanguage() {
    engine::PrefStore* prefs = GameStores::plain();
    if (prefs == nullptr) {
        language = MySettings::languages().front();
        return;
    }
    const int stored = prefs->getInt(kLanguage);
    if (stored != LANGUAGE_NON) {
        // A language is stored: it stands. Keeping it in the field also means a first-launch
        // save cannot write "no language" over it.
        language = static_cast<LANGUAGE>(stored);
        return;
    }
    // The fallback for device languages without a case below. The choice is not checked against
    // the offered languages here; loadGameSysSettings does that afterwards.
    language = MySettings::languages().front();
    switch (SystemLanguage::current()) {
        case SystemLanguage::TraditionalChinese:
            language = LANGUAGE_ZH;
            break;
        case SystemLanguage::English:
            language = LANGUAGE_EN;
            break;
        case SystemLanguage::Japanese:
            language = LANGUAGE_JP;
            break;
        default:
            break;
    }
    prefs->setInt(kLanguage, language);
}

void GameData::loadGameSysSettings() {
    engine::PrefStore* prefs = GameStores::plain();
    if (prefs != nullptr) {
        if (!prefs->getBool(kFirstLaunch)) {
            firstTime = true;
            // The defaults must be stored before the reads below, which would otherwise replace
            // the fields with whatever absent keys return. The mark is set in the same transaction
            // as the settings.
            GameStores::transaction([&] {
                prefs->setBool(kFirstLaunch, true);
                saveGameSysSettings();
            });
        } else {
            firstTime = false;
        }
        _isSound = prefs->getBool(kIsSound);
        volMusic = prefs->getFloat(kVolMusic);
        volSound = prefs->getFloat(kVolSound);
        showHintMiniMap = prefs->getBool(kShowHintMiniMap);
        showWord = prefs->getBool(kShowWord);
        walkSpeed = prefs->getFloat(kWalkSpeed);
        // An absent or broken speed would make a negative or endless step time.
        if (!(walkSpeed > 0.0f) || !std::isfinite(walkSpeed)) walkSpeed = kDefaultWalkSpeed;
        musicId = prefs->getInt(kMusicId);
    } else {
        firstTime = true;
    }

    const auto langs = MySettings::languages();
    if (langs.size() < 2) {
        language = langs.front();
    } else {
        const int stored = prefs != nullptr ? prefs->getInt(kLanguage) : static_cast<int>(language);
        // A stored language that is not offered is replaced in the field only; the stored value
        // changes with the next save.
        language = offered(stored) ? static_cast<LANGUAGE>(stored) : langs.front();
    }

    ViewStatics* view = viewStatics();
    if (view != nullptr) {
        view->setSoundVol(volSound);
        view->setMusicVol(volMusic);
        view->setIsSound(_isSound);
        view->setLanguage(language);
    }

    if (musicId != 0 && MySettings::getNowBgMusicIndex(musicId) >= 0) return;
    musicId = 0;  // an id outside the edition's list plays the tracks in turn
    // Only the view receives this track. The field stays 0, so a later save keeps the play-in-turn
    // choice instead of one track.
    const int track = MySettings::randBgMusicId();
    if (view != nullptr) view->setMusicId(track);
}

void GameData::saveGameSysSettings() {
    engine::PrefStore* prefs = GameStores::plain();
    if (prefs == nullptr) return;
    GameStores::transaction([&] {
        prefs->setBool(kIsSound, _isSound);
        prefs->setFloat(kVolMusic, volMusic);
        prefs->setFloat(kVolSound, volSound);
        prefs->setBool(kShowHintMiniMap, showHintMiniMap);
        prefs->setBool(kShowWord, showWord);
        prefs->setFloat(kWalkSpeed, walkSpeed);
        prefs->setInt(kMusicId, musicId);
        prefs->setInt(kLanguage, language);
    });
}

// Four seats with three computer seats give 1, so true; two computer seats give 2, so false. With
// both lists empty, as after construction, the result is false.
bool GameData::isSinglePlayerMode() const {
    return static_cast<long long>(playTurnIds.size()) - static_cast<long long>(aiCharId.size()) ==
           1;
}

// migrateIfOlder compares this text with the stored version, so changing it sends existing saves
// through the migration at the next start.
std::string GameData::versionName() {
    return "7.0";
}

std::string GameData::sourceVersionName() {
    return "7.0";
}

std::vector<std::pair<std::string, std::string>> GameData::sourceVersionDefault() {
    // The tags of the packs this build made (packtool writes the table), so a pack
    // fetched from the build's pack folder always matches.
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(generated::kPackCount);
    // Pairs are pack first, tag second, in table order. The table itself decides how many come
    // out; the count above only reserves space.
    for (const auto& entry : generated::kPackTags) out.emplace_back(entry.pack, entry.tag);
    return out;
}

}  // namespace game
