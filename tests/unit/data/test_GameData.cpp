/*
 * Starts GameData against real stores and compares its fields, the stored keys and the installed
 * view and migration doubles with what a start has to produce. Constructing a GameData already
 * loads the settings, so whatever a test seeds or installs for that start must be in place before
 * the object is built. The final values can't show the order of writes, so SQLite triggers on the
 * plain table record it. The stores outlive the objects, which lets a test build a second GameData
 * and see what the first one left. The last test instead ends its own harness inside its body, to
 * check that the statics are cleared.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>

#include "DataFixture.h"
#include "game/data/CHARS_MSG.h"
#include "game/data/GameData.h"
#include "game/data/MAPS_INFO.h"
#include "game/data/MySettings.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/data/SystemLanguage.h"

using game::GameData;
using game::SystemLanguage;

namespace {

// Watches the database file through connections of its own, so the order of writes is seen without
// relying on the store classes under test.
class GameDataTest : public datatest::DataTest {
protected:
    // Triggers on the plain table log every write and delete, in order, from any connection.
    void startWriteLog() {
        // The plain table has to exist already, or CREATE TRIGGER fails and the EXPECT shows the
        // message. IF NOT EXISTS allows repeated calls, and the closing DELETE drops earlier
        // entries, so recording starts at this call.
        withDb([](sqlite3* db) {
            const char* sql =
                "CREATE TABLE IF NOT EXISTS write_log (seq INTEGER PRIMARY KEY, what TEXT);"
                "CREATE TRIGGER IF NOT EXISTS log_insert AFTER INSERT ON plain"
                " BEGIN INSERT INTO write_log (what) VALUES (new.key); END;"
                "CREATE TRIGGER IF NOT EXISTS log_update AFTER UPDATE ON plain"
                " BEGIN INSERT INTO write_log (what) VALUES (new.key); END;"
                "CREATE TRIGGER IF NOT EXISTS log_delete AFTER DELETE ON plain"
                " BEGIN INSERT INTO write_log (what) VALUES ('delete ' || old.key); END;"
                "DELETE FROM write_log;";
            char* err = nullptr;
            // The message is streamed before sqlite3_free releases it; on success err stays null,
            // which sqlite3_free accepts.
            EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
            sqlite3_free(err);
        });
    }
    std::vector<std::string> writeLog() {
        std::vector<std::string> log;
        withDb([&](sqlite3* db) {
            sqlite3_stmt* st = nullptr;
            // seq is the integer primary key and grows with each insert, so sorting by it gives
            // the order of the writes. If the prepare fails, st stays null, the loop ends at once
            // and the caller gets an empty log.
            sqlite3_prepare_v2(db, "SELECT what FROM write_log ORDER BY seq", -1, &st, nullptr);
            // SQLite may reuse the text buffer at the next step, so each value is copied into the
            // vector before moving on.
            while (sqlite3_step(st) == SQLITE_ROW)
                log.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            sqlite3_finalize(st);
        });
        return log;
    }

private:
    // Opens and closes a connection for each call. ASSERT_EQ works only in a function returning
    // void, which is why writeLog takes its result out through a captured vector.
    template <class Fn>
    void withDb(Fn fn) {
        sqlite3* db = nullptr;
        const std::string file = (h().dataDir() / engine::Stores::kDatabaseFile).string();
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // The stores use the same file. Waiting up to five seconds for a lock keeps a brief
        // overlap from failing with SQLITE_BUSY.
        sqlite3_busy_timeout(db, 5000);
        fn(db);
        sqlite3_close(db);
    }
};

}  // namespace

TEST_F(GameDataTest, FreshInstallStartsInOrderAndWritesTheFirstValues) {
    auto& view = installViewStatics();
    auto& migration = installMigration();
    SystemLanguage::setOverride(SystemLanguage::English);
    startWriteLog();
    GameData gd;

    // The version mark came first, then the migration, then the item counters.
    EXPECT_EQ(plain().getString("dalbrix_version"), "v_gift");
    // The double notes what it found when it was called: the mark already read v_gift and
    // ownedToken was still absent, which proves the order. With no data_ver stored, the version
    // handed over is "0".
    EXPECT_EQ(migration.calls, 1);
    EXPECT_EQ(migration.version, "0");
    EXPECT_EQ(migration.markSeen, "v_gift");
    EXPECT_FALSE(migration.tokenSeenPresent);
    EXPECT_EQ(migration.musicIdSeen, 11);
    EXPECT_EQ(sealed().getString("data_ver"), "7.0");

    // The fallback of -1 differs from the expected 0, so a key that was never written fails here
    // instead of passing as zero.
    EXPECT_EQ(sealed().getInt("ownedToken", -1), 0);
    EXPECT_EQ(sealed().getInt("ownedCoin", -1), 0);
    for (int card : {26, 27, 28, 29, 30, 34, 35, 36, 37})
        EXPECT_EQ(sealed().getInt("ownedCard" + std::to_string(card), -1), 1) << card;
    for (int card : {21, 38, 42})
        EXPECT_EQ(sealed().getInt("ownedCard" + std::to_string(card), -1), 0) << card;
    EXPECT_FALSE(sealed().hasKey("ownedCard0"));  // not on sale

    EXPECT_TRUE(gd.firstTime);
    EXPECT_EQ(gd.language, game::LANGUAGE_EN);
    EXPECT_EQ(plain().getInt("language"), game::LANGUAGE_EN);
    EXPECT_TRUE(plain().getBool("firstLaunch"));
    EXPECT_TRUE(plain().getBool("isSound"));
    EXPECT_FLOAT_EQ(plain().getFloat("volMusic"), 0.6f);
    EXPECT_FLOAT_EQ(plain().getFloat("volSound"), 1.0f);
    EXPECT_FLOAT_EQ(plain().getFloat("walkSpeed"), 0.375f);
    EXPECT_EQ(plain().getInt("musicId"), 11);
    EXPECT_FALSE(plain().getBool("showWord", true));
    EXPECT_FALSE(plain().getBool("showHintMiniMap", true));

    EXPECT_EQ(gd.musicId, 11);
    EXPECT_EQ(view.musicIds, (std::vector<int>{11}));  // a valid track leaves the rotation at 11
    EXPECT_EQ(view.soundVol, 1.0f);
    EXPECT_EQ(view.musicVol, 0.6f);
    EXPECT_EQ(view.isSound, true);
    EXPECT_EQ(view.language, game::LANGUAGE_EN);

    // The last eight entries are the full settings save, in the order that
    // SettingsAreSavedInTheirFixedOrder also expects. That is why language appears twice: once
    // when it is chosen and again at the end of the save. The item counters and data_ver go to the
    // sealed store, which these triggers don't watch.
    EXPECT_EQ(writeLog(),
              (std::vector<std::string>{"dalbrix_version", "language", "firstLaunch", "isSound",
                                        "volMusic", "volSound", "showHintMiniMap", "showWord",
                                        "walkSpeed", "musicId", "language"}));
    EXPECT_EQ(GameData::current(), &gd);
}

TEST_F(GameDataTest, FieldFirstValues) {
    GameData gd;
    EXPECT_EQ(gd.contiGameId, -1);
    EXPECT_EQ(gd.level, game::_LEVEL_MINI_);
    EXPECT_EQ(gd.govPriceIndex, 1);
    EXPECT_EQ(gd.cardMax, 20);
    EXPECT_EQ(gd.diceMode, game::_DICE_NORMAL_);
    EXPECT_EQ(gd.showNewChar, -1);
    EXPECT_TRUE(gd.autoSave);
    EXPECT_TRUE(gd.playTurnIds.empty() && gd.aiCharId.empty() && gd.playSuits.empty() &&
                gd.cardBufferArr.empty());
    EXPECT_EQ(std::count(gd.completeLevel.begin(), gd.completeLevel.end(), true), 0);
    // The harness clock reads 1 January 2026, 08:00 in UTC+8: the calendar starts that day.
    EXPECT_EQ(gd.gameDate.year, 2026);
    EXPECT_EQ(gd.gameDate.month, 1);
    EXPECT_EQ(gd.gameDate.day, 1);
    EXPECT_EQ(gd.gameDate.weekday, 4);  // a Thursday
    EXPECT_EQ(GameData::versionName(), "7.0");
    EXPECT_EQ(GameData::sourceVersionName(), "7.0");
    EXPECT_EQ(GameData::sourceVersionDefault().size(), 18u);
    // The tags are those of the packs this build made: eight hexadecimal digits each.
    const auto tags = GameData::sourceVersionDefault();
    // The first and last names pin the order of the list as well as its content.
    EXPECT_EQ(tags.front().first, "basicmap");
    EXPECT_EQ(tags.back().first, "ui_fairy_");
    for (const auto& [pack, tag] : tags)
        EXPECT_TRUE(tag.size() == 8 &&
                    tag.find_first_not_of("0123456789abcdef") == std::string::npos)
            << pack << " " << tag;
}

TEST_F(GameDataTest, AnOldStoreKeepsItsSettingsItemsAndSlots) {
    // This mark and data_ver 7.0 below make the store current. Another mark would delete
    // saveGameId[0], and an older data_ver would call for a migration.
    plain().setString("dalbrix_version", "v_gift");
    plain().setString("saveGameId[0]", "[\"7.0\"]");
    plain().setBool("firstLaunch", true);
    plain().setInt("language", game::LANGUAGE_JP);
    plain().setInt("isSound", 2);  // reads false: only 1 is true
    plain().setFloat("volMusic", 0.25f);
    plain().setFloat("volSound", 0.5f);
    plain().setBool("showWord", true);
    plain().setFloat("walkSpeed", 0.2f);
    plain().setInt("musicId", 14);
    sealed().setString("data_ver", "7.0");
    sealed().setInt("ownedToken", 55);
    sealed().setInt("ownedCard26", 0);  // used up: not refilled
    auto& migration = installMigration();
    auto& view = installViewStatics();
    SystemLanguage::setOverride(SystemLanguage::English);  // the stored choice wins

    GameData gd;
    EXPECT_EQ(migration.calls, 0);
    EXPECT_TRUE(plain().hasKey("saveGameId[0]"));
    // First values are for absent keys only. Card 26 starts at 1 on an empty store, but the stored
    // 0 must stay.
    EXPECT_EQ(sealed().getInt("ownedToken"), 55);
    EXPECT_EQ(sealed().getInt("ownedCard26", -1), 0);
    EXPECT_FALSE(gd.firstTime);
    EXPECT_EQ(gd.language, game::LANGUAGE_JP);
    EXPECT_EQ(plain().getInt("language"), game::LANGUAGE_JP);
    EXPECT_FALSE(gd._isSound);
    EXPECT_FLOAT_EQ(gd.volMusic, 0.25f);
    EXPECT_FLOAT_EQ(gd.volSound, 0.5f);
    EXPECT_TRUE(gd.showWord);
    EXPECT_FLOAT_EQ(gd.walkSpeed, 0.2f);
    EXPECT_EQ(gd.musicId, 14);
    // A known stored track is kept in gd.musicId but is not sent to the view during the start, so
    // 11 is the single call even though 14 is stored.
    EXPECT_EQ(view.musicIds, (std::vector<int>{11}));
    EXPECT_EQ(view.isSound, false);
    EXPECT_EQ(view.language, game::LANGUAGE_JP);
}

TEST_F(GameDataTest, AnotherVersionMarkWipesTheSlotsButNotTheMarketRecords) {
    for (int n = 0; n < 4; ++n) {
        plain().setString("saveGameId[" + std::to_string(n) + "]", "[]");
        plain().setString("system[" + std::to_string(n) + "]", "market");
    }
    plain().setString("dalbrix_version", "v_old");
    sealed().setString("data_ver", "1.5");
    auto& migration = installMigration();
    // Recording starts after the seeding, so the first entry is the first write of the
    // constructor.
    startWriteLog();
    GameData gd;
    const std::vector<std::string> log = writeLog();
    // Guards begin() + 5 below, which would run past the end of a shorter log.
    ASSERT_GE(log.size(), 5u);
    // The new mark is written before the first slot is deleted, and the slots go in index order.
    // The settings writes that follow are left out of the comparison.
    EXPECT_EQ(
        std::vector<std::string>(log.begin(), log.begin() + 5),
        (std::vector<std::string>{"dalbrix_version", "delete saveGameId[0]", "delete saveGameId[1]",
                                  "delete saveGameId[2]", "delete saveGameId[3]"}));
    for (int n = 0; n < 4; ++n) {
        EXPECT_FALSE(plain().hasKey("saveGameId[" + std::to_string(n) + "]")) << n;
        EXPECT_EQ(plain().getString("system[" + std::to_string(n) + "]"), "market") << n;
    }
    EXPECT_EQ(plain().getString("dalbrix_version"), "v_gift");
    EXPECT_EQ(migration.calls, 1);
    EXPECT_EQ(migration.version, "1.5");
    EXPECT_FALSE(migration.slot0SeenPresent);  // the wipe ran before the migration
}

TEST_F(GameDataTest, WithoutAMigrationTheDataVersionIsLeftForALaterStart) {
    // With nothing to convert the data, the version must stay at 1.5. Raising it to 7.0 would make
    // later starts take the old data for current, and a migration installed by then would not be
    // called.
    sealed().setString("data_ver", "1.5");
    GameData gd;
    EXPECT_EQ(sealed().getString("data_ver"), "1.5");
    EXPECT_TRUE(h().log().contains("no save migration is installed"));
}

TEST_F(GameDataTest, FirstLanguageFollowsTheSystemOnlyWhenNoneIsStored) {
    struct Case {
        SystemLanguage::Kind system;
        game::LANGUAGE chosen;
    };
    // Both kinds of Chinese and Other lead to LANGUAGE_ZH, so a device in an unlisted language
    // still gets a language the edition offers.
    for (const Case& c : {Case{SystemLanguage::TraditionalChinese, game::LANGUAGE_ZH},
                          {SystemLanguage::English, game::LANGUAGE_EN},
                          {SystemLanguage::Japanese, game::LANGUAGE_JP},
                          {SystemLanguage::SimplifiedChinese, game::LANGUAGE_ZH},
                          {SystemLanguage::Other, game::LANGUAGE_ZH}}) {
        // The stores last for the whole loop, so the key left by the previous round has to go
        // before the system language counts again.
        plain().deleteKey("language");
        SystemLanguage::setOverride(c.system);
        GameData gd;
        EXPECT_EQ(gd.language, c.chosen) << c.system;
        EXPECT_EQ(plain().getInt("language"), c.chosen) << c.system;
        // The next start keeps the choice even on a device in another language.
        SystemLanguage::setOverride(SystemLanguage::Japanese);
        GameData again;
        EXPECT_EQ(again.language, c.chosen) << c.system;
    }
}

TEST_F(GameDataTest, AStoredLanguageTheEditionDoesNotOfferFallsBackToTheFirst) {
    plain().setInt("language", game::LANGUAGE_CH);
    GameData gd;
    EXPECT_EQ(gd.language, game::LANGUAGE_ZH);
    plain().setInt("language", 99);
    // The same object loads again, which shows that the check belongs to each load and not just to
    // construction.
    gd.loadGameSysSettings();
    EXPECT_EQ(gd.language, game::LANGUAGE_ZH);
}

TEST_F(GameDataTest, AWalkSpeedOfZeroOrLessReadsAsTheDefault) {
    // Infinity is here because a plain test for greater than zero would let it through.
    for (float stored : {0.0f, -0.5f, std::numeric_limits<float>::infinity()}) {
        plain().setFloat("walkSpeed", stored);
        GameData gd;
        EXPECT_FLOAT_EQ(gd.walkSpeed, 0.375f) << stored;
    }
}

TEST_F(GameDataTest, MusicIdZeroOrUnknownStartsTheRotationAtARandomTrack) {
    struct Case {
        int stored;
        int kept;
    };
    // A stored 0 is a valid choice and stays. 17 and -2 are not known tracks and become 0, while
    // 12 is known and is kept.
    for (const Case& c : {Case{0, 0}, {17, 0}, {-2, 0}, {12, 12}}) {
        GameData first;  // lays down the settings
        plain().setInt("musicId", c.stored);
        // Installed after the first object is built, so the calls made during that start are not
        // in this list.
        auto& view = installViewStatics();
        GameData gd;
        EXPECT_EQ(gd.musicId, c.kept) << c.stored;
        // front() and the index 1 below are undefined on a shorter vector, so the sizes are
        // asserted before either is read.
        ASSERT_FALSE(view.musicIds.empty());
        EXPECT_EQ(view.musicIds.front(), 11);
        if (c.kept == 0) {
            ASSERT_EQ(view.musicIds.size(), 2u) << c.stored;
            // The track is random, so no fixed id can be expected. Its position must be at least
            // 1, which excludes position 0 of the track list.
            EXPECT_GE(game::MySettings::getNowBgMusicIndex(view.musicIds[1]), 1) << c.stored;
        } else {
            EXPECT_EQ(view.musicIds.size(), 1u);
        }
    }
}

TEST_F(GameDataTest, SettingsAreSavedInTheirFixedOrder) {
    GameData gd;
    startWriteLog();
    // Five settings change, yet the log below holds eight keys: volSound, showHintMiniMap and
    // showWord are written too, so a save does not skip values that stayed the same.
    gd._isSound = false;
    gd.volMusic = 0.3f;
    gd.walkSpeed = 0.25f;
    gd.musicId = 5;
    gd.language = game::LANGUAGE_JP;
    gd.saveGameSysSettings();
    EXPECT_EQ(writeLog(),
              (std::vector<std::string>{"isSound", "volMusic", "volSound", "showHintMiniMap",
                                        "showWord", "walkSpeed", "musicId", "language"}));
    // The flag is read back as a number, where false is 0. The fallback of 7 keeps a missing key
    // from passing.
    EXPECT_EQ(plain().getInt("isSound", 7), 0);
    EXPECT_FLOAT_EQ(plain().getFloat("volMusic"), 0.3f);
    EXPECT_FLOAT_EQ(plain().getFloat("walkSpeed"), 0.25f);
    EXPECT_EQ(plain().getInt("musicId"), 5);
    EXPECT_EQ(plain().getInt("language"), game::LANGUAGE_JP);
}

TEST_F(GameDataTest, SinglePlayerModeIsExactlyOneHumanSeat) {
    GameData gd;
    struct Case {
        std::vector<int> seats;
        std::vector<int> ai;
        bool single;
    };
    // Each case fits the rule that seats minus computers must equal one: 2 - 1 and 6 - 5 are
    // single, while 2 - 0, 3 - 1 and an empty table are not.
    for (const Case& c : {Case{{1, 2}, {}, false},
                          {{1, 2, 3}, {3}, false},
                          {{1, 2}, {2}, true},
                          {{1, 2, 3, 4, 5, 6}, {2, 3, 4, 5, 6}, true},
                          {{}, {}, false}}) {
        gd.playTurnIds = c.seats;
        gd.aiCharId = c.ai;
        EXPECT_EQ(gd.isSinglePlayerMode(), c.single)
            << c.seats.size() << " seats, " << c.ai.size() << " computers";
    }
}

// Uses TEST and not the fixture, because the harness has to end in the middle of the body.
TEST(GameDataStatics, EveryStaticOfTheDataLayerIsResetWithTheRuntime) {
    // Declared outside the inner scope so that the object outlives the harness. current() must
    // then be null although a GameData still exists.
    std::unique_ptr<GameData> survivor;
    {
        test::Harness h;
        survivor = std::make_unique<GameData>();
        GameData::ownedToken = 99;
        GameData::ownedCoin = 5;
        GameData::ownedMaps[3] = 2;
        GameData::wearSuit[7] = 4;
        GameData::ownedSuit["A-1"] = "1";
        // emplace() without arguments gives a table that is present but empty, so the later check
        // can tell a reset from a table that merely has no entries.
        GameData::ownedTool.emplace();
        GameData::locale = "en_US";
        game::SYSTEM_MSG::_SYSTEM_MSG.emplace();
        game::CHARS_MSG::_CHARS_MSG.emplace();
        game::MAPS_INFO::_LAND_NAME.emplace();
        game::MAPS_INFO::ID_LAND_COST.emplace();
        SystemLanguage::setOverride(SystemLanguage::Japanese);
    }
    EXPECT_EQ(GameData::current(), nullptr);
    EXPECT_EQ(GameData::ownedToken, 0);
    EXPECT_EQ(GameData::ownedCoin, 0);
    EXPECT_EQ(GameData::ownedMaps[3], 0);
    EXPECT_EQ(GameData::wearSuit[7], 0);
    EXPECT_TRUE(GameData::ownedSuit.empty());
    EXPECT_FALSE(GameData::ownedTool);
    EXPECT_TRUE(GameData::locale.empty());
    EXPECT_FALSE(game::SYSTEM_MSG::_SYSTEM_MSG);
    EXPECT_FALSE(game::CHARS_MSG::_CHARS_MSG);
    EXPECT_FALSE(game::MAPS_INFO::_LAND_NAME);
    EXPECT_FALSE(game::MAPS_INFO::ID_LAND_COST);
    // The object goes last, when no harness is left, so its destructor has to manage without one.
    survivor.reset();
}
