// Save-slot layouts: the version list and its item table, one stored slot of every layout
// (tests/fixtures/saves) read, restored and migrated at start-up, the repairs on load, and
// slots whose layout is mixed or damaged.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "engine/core/FileRead.h"
#include "game/data/GameData.h"
#include "game/data/JsonPrefs.h"
#include "game/data/MAPS_INFO.h"
#include "game/data/SaveSlot.h"
#include "game/data/SaveSlotVersion.h"
#include "game/data/SlotMigration.h"
#include "game/data/SlotParts.h"

using engine::JsonValue;
using game::GameData;
using game::SaveSlot;
using game::SaveSlotVersion;
using game::SlotMigration;
using game::SlotSummary;

namespace {

std::filesystem::path fixtureDir() {
    return std::filesystem::path(DALBRIX_TEST_FIXTURES) / "saves";
}

// The stored text of the fixture of layout v.
std::string fixtureText(SaveSlotVersion v) {
    std::string text;
    std::string error;
    const std::string name = std::string(game::slotVersionName(v)) + ".json";
    EXPECT_TRUE(engine::readFileBounded(fixtureDir() / name, 1 << 20, text, error)) << error;
    return text;
}

JsonValue fixture(SaveSlotVersion v) {
    const auto parsed = engine::parseJson(fixtureText(v));
    return parsed ? *parsed : JsonValue();
}

std::vector<SaveSlotVersion> allVersions() {
    std::vector<SaveSlotVersion> out;
    for (int v = game::SLV_BASE; v < game::SLV_END; ++v)
        out.push_back(static_cast<SaveSlotVersion>(v));
    return out;
}

// Seats that take only records of the current seat layout, of the character they load.
class CurrentSeats : public game::SeatRecords {
public:
    JsonValue saveSeat(int) const override { return JsonValue::array(); }
    bool checkSeat(int id, const JsonValue& r) const override {
        return r.is_array() &&
               r.size() ==
                   static_cast<std::size_t>(game::seatRecordEntries(game::kCurrentSlotVersion)) &&
               r[0] == id;
    }
    void loadSeat(int, int, const JsonValue& r) override { loaded.push_back(r); }
    std::vector<JsonValue> loaded;
};

class AnyBoard : public game::BoardRecord {
public:
    JsonValue saveBoard() const override { return JsonValue::array(); }
    bool loadBoard(int level, const JsonValue& r) override {
        loadedLevel = level;
        return r.is_array() && r.size() == 7;
    }
    int loadedLevel = -1;
};

class SlotVersionTest : public datatest::DataTest {
protected:
    SlotVersionTest() {
        writeResource("text/StockName_Mini", "Acme\nBolt\nCog");
        game::MAPS_INFO::loadFromMapID("Mini");
    }
    void startWith(const std::string& version) {
        sealed().setString("data_ver", version);
        plain().setString("dalbrix_version", "v_gift");  // no wipe
        h().rt().services().set<game::SaveMigration>(std::make_unique<SlotMigration>());
    }
    JsonValue slot(int n) {
        return *game::JsonPrefs::GetArrayList("saveGameId[" + std::to_string(n) + "]");
    }
};

TEST(SlotVersions, TheItemTableIsTheCurrentLayout) {
    // The items of the current layout, in write order, are SAVELOAD_INDEX 0 to 22.
    int expect = 0;
    for (const game::SlotField& f : game::slotFields()) {
        if (!game::slotFieldIn(f, game::kCurrentSlotVersion)) continue;
        EXPECT_EQ(f.index, expect) << f.name;
        ++expect;
    }
    EXPECT_EQ(expect, game::SVINDEX_UID + 1);
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(game::slotItemCount(game::kCurrentSlotVersion, n), SaveSlot::itemCount(n));
        EXPECT_EQ(game::slotItemPosition(game::SVINDEX_UID, game::kCurrentSlotVersion, n),
                  SaveSlot::itemCount(n) - 1);
        EXPECT_EQ(game::slotItemPosition(game::SVINDEX_MAPS, game::kCurrentSlotVersion, n), 17 + n);
    }
    EXPECT_EQ(game::slotItemCount(game::SLV_BASE, 2), 17);  // no version, way, costumes, tail
    EXPECT_EQ(game::slotItemPosition(game::SVINDEX_P, game::SLV_BASE, 2), 2);
    EXPECT_EQ(game::slotItemPosition(game::SVINDEX_VER, game::SLV_BASE, 2), -1);
    EXPECT_EQ(game::seatRecordEntries(game::SLV_BASE), 50);
    EXPECT_EQ(game::seatRecordEntries(game::kCurrentSlotVersion), 51);

    // Every change has a repair: its own step, an item with a fill or a seat entry; and
    // every layout a distinct name.
    std::set<std::string> names;
    for (SaveSlotVersion v : allVersions()) {
        EXPECT_TRUE(names.insert(game::slotVersionName(v)).second) << v;
        if (v == game::SLV_BASE || v == game::SLV_VERSION_ITEM || v == game::SLV_WAY_AND_COSTUMES)
            continue;
        const game::SlotField* item = game::slotFieldAddedBy(v);
        const bool filled = item != nullptr && item->fill != nullptr;
        EXPECT_NE(filled, game::seatFieldAddedBy(v) != nullptr) << game::slotVersionName(v);
    }
}

TEST(SlotVersions, EveryLayoutHasOneFixtureAndNothingElseIsThere) {
    std::set<std::string> expected;
    for (SaveSlotVersion v : allVersions())
        expected.insert(std::string(game::slotVersionName(v)) + ".json");
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(fixtureDir()))
        found.insert(entry.path().filename().string());
    EXPECT_EQ(found, expected);
}

TEST_F(SlotVersionTest, EachFixtureIsItsLayoutAndRestoresAsTheGameItSaved) {
    for (SaveSlotVersion v : allVersions()) {
        const std::string name = game::slotVersionName(v);
        // What the characters wear now (a restore writes the seats' costumes there).
        GameData::wearSuit.fill(0);
        GameData::wearSuit[3] = 4;
        GameData::wearSuit[9] = 1;
        const JsonValue stored = fixture(v);
        ASSERT_TRUE(stored.is_array()) << name;
        EXPECT_EQ(game::slotVersionOf(stored), v) << name;
        EXPECT_EQ(SaveSlot::check(stored), v == game::kCurrentSlotVersion) << name;  // current only

        JsonValue current = stored;
        EXPECT_EQ(SlotMigration::toCurrent(current), v) << name;
        EXPECT_EQ(game::slotVersionOf(current), game::kCurrentSlotVersion) << name;
        std::string error;
        ASSERT_TRUE(SaveSlot::check(current, &error)) << name << ": " << error;
        // Bringing a current slot up to date again changes nothing.
        JsonValue again = current;
        EXPECT_EQ(SlotMigration::toCurrent(again), game::kCurrentSlotVersion) << name;
        EXPECT_EQ(again, current) << name;

        CurrentSeats seats;
        AnyBoard board;
        GameData gd;
        ASSERT_TRUE(SaveSlot::restore(gd, 1, stored, seats, board, &error)) << name << error;
        EXPECT_EQ(gd.playTurnIds, (std::vector<int>{3, 9, 17})) << name;
        EXPECT_EQ(gd.aiCharId, (std::vector<int>{9, 17})) << name;
        EXPECT_EQ(gd.round, 118) << name;
        EXPECT_EQ(gd.roundCount, 40) << name;
        EXPECT_EQ(gd.level, game::_LEVEL_MINI_) << name;
        EXPECT_EQ(board.loadedLevel, game::_LEVEL_MINI_) << name;
        EXPECT_EQ(gd.winCondition, 500000) << name;
        EXPECT_EQ(gd.walkType, 2) << name;
        const bool way = !game::isSlotVersionBefore(v, game::SLV_WAY_AND_COSTUMES);
        EXPECT_EQ(gd.openMapWay, way ? 1 : 0) << name;
        // Before costumes were saved, each seat wears what its character wears now.
        const std::vector<int> suits = way ? std::vector<int>{2, 0, 5} : std::vector<int>{4, 1, 0};
        EXPECT_EQ(gd.playSuits, suits) << name;
        EXPECT_EQ(gd.lottery, game::isSlotVersionBefore(v, game::SLV_LOTTERY) ? 0 : 7000) << name;
        EXPECT_EQ(gd.lotteryRound, game::isSlotVersionBefore(v, game::SLV_LOTTERY_ROUND) ? 0 : 47)
            << name;
        EXPECT_EQ(gd.uniqueGameId, game::isSlotVersionBefore(v, game::SLV_GAME_ID) ? 0 : 6) << name;
        // The first seat had dealt its monthly cards (1); an older record reads 2.
        ASSERT_EQ(seats.loaded.size(), 3u) << name;
        EXPECT_EQ(seats.loaded[0][50],
                  game::isSlotVersionBefore(v, game::SLV_SEAT_ROUND_CHECKED) ? 2 : 1)
            << name;
        EXPECT_EQ(seats.loaded[0][48], "3,17") << name;  // the entries before stay in place

        const SlotSummary s = SaveSlot::summary(stored);
        ASSERT_EQ(s.state, SlotSummary::State::Ready) << name << s.error;
        EXPECT_EQ(s.info[game::LOADGAME_INFO::VER], "7.0") << name;
        EXPECT_EQ(s.info[game::LOADGAME_INFO::DATE], "2024/2/9") << name;
    }
}

TEST_F(SlotVersionTest, StartUpStoresEveryOlderFixtureBackInTheCurrentLayout) {
    const std::vector<SaveSlotVersion> versions = allVersions();
    for (std::size_t first = 0; first < versions.size(); first += 4) {
        startWith("1.5");
        for (int n = 0; n < 4; ++n) {
            const std::size_t i = first + static_cast<std::size_t>(n);
            if (i < versions.size())
                plain().setString("saveGameId[" + std::to_string(n) + "]",
                                  fixtureText(versions[i]));
            else
                plain().deleteKey("saveGameId[" + std::to_string(n) + "]");
        }
        GameData gd;
        EXPECT_EQ(sealed().getString("data_ver"), "7.0");
        for (int n = 0; n < 4; ++n) {
            const std::size_t i = first + static_cast<std::size_t>(n);
            if (i >= versions.size()) continue;
            JsonValue expect = fixture(versions[i]);
            SlotMigration::toCurrent(expect);
            EXPECT_EQ(slot(n), expect) << game::slotVersionName(versions[i]);
            EXPECT_EQ(game::slotVersionOf(slot(n)), game::kCurrentSlotVersion);
        }
    }
}

TEST_F(SlotVersionTest, LoadingRepairsInMemoryAndLeavesTheStoredSlot) {
    // The data version is current, so the start-up migration does not run.
    GameData gd;
    const std::string stored = fixtureText(game::SLV_WAY_AND_COSTUMES);
    plain().setString("saveGameId[2]", stored);
    const auto list = gd.loadGame(2);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 25u);
    EXPECT_EQ(game::slotVersionOf(*list), game::kCurrentSlotVersion);
    EXPECT_EQ(plain().getString("saveGameId[2]"), stored);
    const SlotSummary s = gd.loadGameInfo(2);
    ASSERT_EQ(s.state, SlotSummary::State::Ready);
    EXPECT_EQ(s.info[game::LOADGAME_INFO::UID], 0);
    EXPECT_EQ(gd.slotGameIds(), std::vector<int>{0});
}

TEST_F(SlotVersionTest, MixedAndDamagedLayouts) {
    const JsonValue current = fixture(game::kCurrentSlotVersion);
    struct Case {
        const char* what;
        JsonValue slot;
        SaveSlotVersion layout;  // what slotVersionOf tells
        bool readable;
    };
    // Without its version item but with everything after it.
    JsonValue headless = current;
    headless.erase(headless.begin());
    // Ends after its board, with old seat records.
    JsonValue shortOld = fixture(game::SLV_WAY_AND_COSTUMES);
    // Seat records of two lengths: not one layout, so left to the seats to refuse.
    JsonValue mixedSeats = fixture(game::SLV_GAME_ID);
    mixedSeats[17].push_back(1);
    // Ends before its board.
    JsonValue noBoard = fixture(game::SLV_WAY_AND_COSTUMES);
    noBoard.erase(noBoard.end() - 1);
    // Without its version item, and the seat list not a list.
    JsonValue badBase = fixture(game::SLV_BASE);
    badBase[2] = 3;
    // One tail item more than any layout.
    JsonValue tooLong = current;
    tooLong.push_back(0);
    const std::vector<Case> cases = {
        {"headless with its tail", headless, game::SLV_BASE, true},
        {"short, old seats", shortOld, game::SLV_WAY_AND_COSTUMES, true},
        {"seat records of two lengths", mixedSeats, game::kCurrentSlotVersion, true},
        {"no board", noBoard, game::kCurrentSlotVersion, false},
        {"headless, seats not a list", badBase, game::SLV_BASE, false},
        {"too long", tooLong, game::kCurrentSlotVersion, false},
        {"empty list", JsonValue::array(), game::kCurrentSlotVersion, false},
        {"not a list", JsonValue("7.0"), game::kCurrentSlotVersion, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::slotVersionOf(c.slot), c.layout) << c.what;
        std::string error;
        const auto read = SaveSlot::readable(c.slot, &error);
        EXPECT_EQ(read.has_value(), c.readable) << c.what << ": " << error;
        EXPECT_EQ(error.empty(), c.readable) << c.what;
        if (c.layout == game::kCurrentSlotVersion) {
            JsonValue copy = c.slot;
            SlotMigration::toCurrent(copy);
            EXPECT_EQ(copy, c.slot) << c.what << ": a slot of no older layout is not touched";
        }
    }
    EXPECT_EQ(*SaveSlot::readable(headless), current);
}

}  // namespace
