// Save slots: the round trip through the stores, the item count, the summary, damaged
// slots of each kind, the one-transaction save, the migration of older layouts, game ids
// and the lottery operations.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "game/data/GameData.h"
#include "game/data/JsonPrefs.h"
#include "game/data/MAPS_INFO.h"
#include "game/data/SaveSlot.h"
#include "game/data/SlotMigration.h"
#include "game/data/SlotParts.h"
#include "game/data/StockSystem.h"

using engine::JsonValue;
using game::GameData;
using game::SaveSlot;
using game::SlotSummary;

namespace {

// Seats that save a small record per turn position and note what is loaded.
class FakeSeats : public game::SeatRecords {
public:
    // 100 + pos marks the record with its position, so a test can tell whose record a seat was
    // given. The call also notes whether a transaction was open; once set, the flag stays set. It
    // is mutable because saving is const.
    JsonValue saveSeat(int pos) const override {
        seenInTransaction = seenInTransaction || inTransaction();
        return JsonValue::array({100 + pos, "seat", JsonValue::array({pos, pos})});
    }
    // Accepts the three-item records that saveSeat and goodSlot make. With refuse set it turns
    // down every seat.
    bool checkSeat(int, const JsonValue& r) const override { return r.size() == 3 && !refuse; }
    void loadSeat(int pos, int id, const JsonValue& r) override { loaded.push_back({pos, id, r}); }

    // False as well when there is no runtime or no stores, so it can be called at any time.
    static bool inTransaction() {
        engine::Runtime* rt = engine::Runtime::current();
        engine::Stores* stores = rt != nullptr ? rt->services().find<engine::Stores>() : nullptr;
        return stores != nullptr && stores->database().inTransaction();
    }
    struct Loaded {
        int pos;
        int id;
        JsonValue record;
    };
    std::vector<Loaded> loaded;
    bool refuse = false;
    mutable bool seenInTransaction = false;
};

// Remembers the level and record of the last accepted board. A refused load returns before
// touching either, and a loadedLevel of -1 means that nothing was loaded.
class FakeBoard : public game::BoardRecord {
public:
    JsonValue saveBoard() const override { return JsonValue::array({"lands", JsonValue::array()}); }
    bool loadBoard(int level, const JsonValue& r) override {
        if (refuse) return false;
        loadedLevel = level;
        record = r;
        return true;
    }
    bool refuse = false;
    int loadedLevel = -1;
    JsonValue record;
};

class SaveSlotTest : public datatest::DataTest {
protected:
    // The services own both fakes. The raw pointers are good only while the service stays
    // registered, so a test that removes the board service must not use board afterwards. Just the
    // name lists of Mini are loaded here; the prices are left for restore to bring in.
    SaveSlotTest() {
        auto s = std::make_unique<FakeSeats>();
        seats = s.get();
        h().rt().services().set<game::SeatRecords>(std::move(s));
        auto b = std::make_unique<FakeBoard>();
        board = b.get();
        h().rt().services().set<game::BoardRecord>(std::move(b));
        writeResource("text/StockName_Mini", "Acme\nBolt\nCog");
        game::MAPS_INFO::loadFromMapID("Mini");
    }

    // A game record with a running game of the given seats.
    void setUpGame(GameData& gd, std::vector<int> ids) {
        // Needs at least one id. The first is the human seat and the rest become the computer
        // seats, and the first seat alone gets a costume other than 0.
        gd.initGameDate("2024/1/1");
        gd.playTurnIds = ids;
        gd.totalPlayers = static_cast<int>(ids.size());
        gd.playSuits.assign(ids.size(), 0);
        gd.playSuits[0] = 2;
        gd.aiCharId.assign(ids.begin() + 1, ids.end());
        gd.level = game::_LEVEL_MINI_;
        gd.gmode = 1;
        gd.openMapWay = 1;
        // The saved date follows roundCount: day 40 from 1 January is 9 February. Restoring works
        // roundCount out again from round and the number of seats, so the two need not agree here.
        gd.round = 79;
        gd.roundCount = 40;
        gd.bankCaculateRound = 45;
        gd.govChargeFeeRound = 12;
        // The last position, the highest turn a slot of this size can hold.
        gd.whosTurn = gd.totalPlayers - 1;
        gd.winCondition = 500000;
        gd.defaultMoney = 100000;
        gd.gameTime = 92;
        gd.walkType = 2;
        gd.lottery = 7000;
        gd.lotteryRound = 47;
        gd.uniqueGameId = 6;
        // The market has to exist before a save, since it is stored together with the slot under a
        // key of its own.
        game::StockSystem::generateWithMapId(gd.level);
    }

    FakeSeats* seats = nullptr;
    FakeBoard* board = nullptr;
};

// A well-formed slot of the given seats, for the damage cases to break one item of.
JsonValue goodSlot(std::vector<int> ids) {
    // The 17 header items. Item 3 is the way, 4 to 6 are the costumes, seats and computer seats, 8
    // is the map and 12 the turn. Costumes and seats must be equally long, and each computer seat
    // must also be among the seats.
    JsonValue s = JsonValue::array({"7.0", "2024/2/9", "2024/1/1", 0,
                                    JsonValue(std::vector<int>(ids.size(), 0)), JsonValue(ids),
                                    JsonValue(std::vector<int>(ids.begin() + 1, ids.end())), 0, 2,
                                    10, 30, 12, 0, 0, 50000, -1, 0});
    // One record per seat from item 17 on, so everything behind them moves with the number of
    // seats. With two seats the records are 17 and 18, the board is 19, the map flags 20 and the
    // game id 23; the damage cases use these numbers.
    for (std::size_t i = 0; i < ids.size(); ++i) s.push_back(JsonValue::array({1, 2, 3}));
    s.push_back(JsonValue::array());
    s.push_back("False");
    s.push_back(0);
    s.push_back(5);
    s.push_back(3);
    return s;
}

TEST_F(SaveSlotTest, RoundTripForTwoAndSixSeats) {
    // Two sizes are needed because the items behind the seat records sit at different places for
    // each.
    for (const std::vector<int>& ids :
         {std::vector<int>{3, 9}, std::vector<int>{0, 4, 7, 12, 20, 41}}) {
        // The fake is shared by both passes, so records from the first would spoil the count in
        // the second.
        seats->loaded.clear();
        GameData gd;
        setUpGame(gd, ids);
        ASSERT_TRUE(gd.saveGame(2));
        const auto list = gd.loadGame(2);
        ASSERT_TRUE(list);
        const int n = static_cast<int>(ids.size());
        // 17 header items, n seats, board, map flags, jackpot, draw day, game id.
        ASSERT_EQ(list->size(), static_cast<std::size_t>(22 + n));
        EXPECT_EQ((*list)[1], "2024/2/9");  // day 40 of 2024
        EXPECT_EQ((*list)[2], "2024/1/1");
        EXPECT_EQ((*list)[static_cast<std::size_t>(21 + n)], 6);
        // The stock market is stored beside the slot, under its own key with the same number.
        EXPECT_TRUE(plain().hasKey("system[2]"));

        GameData back;
        // A start date in another year, so that 2024 below can only have come from the slot.
        back.initGameDate("2000/1/1");
        writeResource("text/price_Mini",
                      "ID_LAND_COST = { {1000,1200,1400,1600,1800,2000} };\n"
                      "ID_LAND_FEE = { {100,200,300,400,500,600} };\n");
        game::MAPS_INFO::deleteSelf();  // as in an app started afresh
        std::string error;
        ASSERT_TRUE(SaveSlot::restore(back, 2, *list, *seats, *board, &error)) << error;
        // The map's prices come with the game (the land costs and fees of Mini).
        ASSERT_TRUE(game::MAPS_INFO::ID_LAND_COST && game::MAPS_INFO::ID_LAND_FEE);
        EXPECT_EQ(game::MAPS_INFO::LandCost(0, 1), 1200);
        EXPECT_EQ(game::MAPS_INFO::LandFee(0, 1), 600);  // three times the row's fee
        EXPECT_EQ(back.contiGameId, 2);
        EXPECT_EQ(back.playTurnIds, ids);
        EXPECT_EQ(back.aiCharId, std::vector<int>(ids.begin() + 1, ids.end()));
        EXPECT_EQ(back.playSuits, gd.playSuits);
        EXPECT_EQ(back.totalPlayers, n);
        EXPECT_EQ(back.level, gd.level);
        EXPECT_EQ(back.round, 79);
        // Computed from the round and not copied: 78 / 2 + 1 = 40 for two seats, but 78 / 6 + 1 =
        // 14 for six, although 40 was set before saving.
        EXPECT_EQ(back.roundCount, 78 / n + 1);
        EXPECT_EQ(back.gameDate.year, 2024);
        EXPECT_EQ(back.bankCaculateRound, 45);
        EXPECT_EQ(back.govChargeFeeRound, 12);
        EXPECT_EQ(back.whosTurn, n - 1);
        EXPECT_EQ(back.winCondition, 500000);
        EXPECT_EQ(back.defaultMoney, 100000);
        EXPECT_EQ(back.gameTime, 92);
        EXPECT_EQ(back.walkType, 2);
        EXPECT_EQ(back.gmode, 1);
        EXPECT_EQ(back.openMapWay, 1);
        EXPECT_EQ(back.lottery, 7000);
        EXPECT_EQ(back.lotteryRound, 47);
        EXPECT_EQ(back.uniqueGameId, 6);
        EXPECT_EQ(back.govPriceIndex, 1);
        EXPECT_FALSE(back.cardBufferArr.empty());  // reshuffled
        ASSERT_EQ(seats->loaded.size(), ids.size());
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(seats->loaded[static_cast<std::size_t>(i)].pos, i);
            EXPECT_EQ(seats->loaded[static_cast<std::size_t>(i)].id,
                      ids[static_cast<std::size_t>(i)]);
            // 100 + i proves that the seat got its own record back and not a neighbour's.
            EXPECT_EQ(seats->loaded[static_cast<std::size_t>(i)].record[0], 100 + i);
        }
        EXPECT_EQ(board->loadedLevel, game::_LEVEL_MINI_);
        // Restoring also dresses the character: the costume goes into the shared table and from
        // there into the sealed store, so it outlasts the game.
        EXPECT_EQ(GameData::wearSuit[static_cast<std::size_t>(ids[0])], 2);
        EXPECT_EQ(sealed().getInt("wearSuit" + std::to_string(ids[0]), -1), 2);
    }
}

TEST_F(SaveSlotTest, SummaryOfAFourSeatSlot) {
    GameData gd;
    setUpGame(gd, {1, 2, 3, 4});
    ASSERT_TRUE(gd.saveGame(1));
    EXPECT_EQ(gd.loadGame(1)->size(), 26u);  // the game id is item 25
    // The summary is a list of nine items with an order of its own. LOADGAME_INFO indexes that
    // list and not the slot, where the seats for example are item 5.
    const SlotSummary s = gd.loadGameInfo(1);
    ASSERT_EQ(s.state, SlotSummary::State::Ready);
    ASSERT_EQ(s.info.size(), 9u);
    EXPECT_EQ(s.info[game::LOADGAME_INFO::VER], "7.0");
    EXPECT_EQ(s.info[game::LOADGAME_INFO::UID], 6);
    EXPECT_EQ(s.info[game::LOADGAME_INFO::DATE], "2024/2/9");
    EXPECT_EQ(s.info[game::LOADGAME_INFO::MODE], 1);
    EXPECT_EQ(s.info[game::LOADGAME_INFO::MAPID], game::_LEVEL_MINI_);
    EXPECT_EQ(s.info[game::LOADGAME_INFO::AI], JsonValue(std::vector<int>{2, 3, 4}));
    EXPECT_EQ(s.info[game::LOADGAME_INFO::PLAYER], JsonValue(std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(s.info[game::LOADGAME_INFO::WAY], 1);
    EXPECT_EQ(s.info[game::LOADGAME_INFO::SUIT], JsonValue(std::vector<int>{2, 0, 0, 0}));
    // A slot that was never written is Empty and not Damaged, though loading it gives nothing in
    // both cases.
    EXPECT_EQ(gd.loadGameInfo(0).state, SlotSummary::State::Empty);
    EXPECT_FALSE(gd.loadGame(0));
}

TEST_F(SaveSlotTest, SlotAndMarketAreOneTransaction) {
    GameData gd;
    setUpGame(gd, {1, 2});
    ASSERT_TRUE(gd.saveGame(3));
    // The fake noted this while its seat was being saved, so the records are gathered inside the
    // transaction and not before it.
    EXPECT_TRUE(seats->seenInTransaction);
    // A doomed outer transaction takes both writes back together.
    plain().deleteKey("saveGameId[3]");
    plain().deleteKey("system[3]");
    // The save runs inside the outer transaction, and the exception then rolls back all of it.
    // Both keys were deleted first, so finding one afterwards would mean that a write had survived
    // and not that the first save had left it.
    EXPECT_THROW(stores().transaction([&] {
        gd.saveGame(3);
        throw std::runtime_error("crash");
    }),
                 std::runtime_error);
    EXPECT_FALSE(plain().hasKey("saveGameId[3]"));
    EXPECT_FALSE(plain().hasKey("system[3]"));
}

TEST_F(SaveSlotTest, SaveNeedsItsPartsAndARealSlot) {
    GameData gd;
    setUpGame(gd, {1, 2});
    // Slots run from 0 to 3, so these are the numbers just outside.
    EXPECT_FALSE(gd.saveGame(4));
    EXPECT_FALSE(gd.saveGame(-1));
    // A record whose seat lists disagree keeps the slot that is there.
    ASSERT_TRUE(gd.saveGame(0));
    const std::string before = plain().getString("saveGameId[0]");
    // One costume fewer than there are seats. The save has to notice this before it writes, or it
    // would replace a good slot with one that cannot be loaded.
    gd.playSuits.pop_back();
    EXPECT_FALSE(gd.saveGame(0));
    EXPECT_EQ(plain().getString("saveGameId[0]"), before);
    // Cleared so that a missing key afterwards proves that nothing was written.
    plain().deleteKey("saveGameId[0]");
    // This destroys the fake as well, so board dangles from here on.
    h().rt().services().remove<game::BoardRecord>();
    EXPECT_FALSE(gd.saveGame(0));
    EXPECT_FALSE(plain().hasKey("saveGameId[0]"));
}

TEST_F(SaveSlotTest, DamagedSlotsAreShownDamagedAndNeverLoaded) {
    struct Case {
        const char* what;
        std::function<void(JsonValue&)> harm;
    };
    // Indexes are those of a two-seat slot. Many values lie just past a limit: map 28 of 0 to 27,
    // character 42 of 0 to 41, turn 2 of 0 to 1, game id 10 of 0 to 9. Cutting from item 19 leaves
    // both seat records but no board, and cutting from 18 loses the second seat as well. 30
    // February does not exist even in a leap year, and 1e12 does not fit an int.
    const std::vector<Case> cases = {
        {"not a list", [](JsonValue& s) { s = JsonValue::object(); }},
        {"too short", [](JsonValue& s) { s.erase(s.begin() + 10, s.end()); }},
        {"too long", [](JsonValue& s) { s.push_back(1); }},
        {"no board record", [](JsonValue& s) { s.erase(s.begin() + 19, s.end()); }},
        {"no seat record for a seat", [](JsonValue& s) { s.erase(s.begin() + 18, s.end()); }},
        {"empty seat list", [](JsonValue& s) { s[5] = JsonValue::array(); }},
        {"seven seats",
         [](JsonValue& s) {
             s[5] = JsonValue(std::vector<int>{0, 1, 2, 3, 4, 5, 6});
         }},
        {"seat id out of range", [](JsonValue& s) { s[5][1] = 42; }},
        {"seat twice", [](JsonValue& s) { s[5][1] = 1; }},
        {"seat id not a number", [](JsonValue& s) { s[5][1] = "x"; }},
        {"costumes short", [](JsonValue& s) { s[4] = JsonValue(std::vector<int>{0}); }},
        {"costume out of range", [](JsonValue& s) { s[4][0] = 99; }},
        {"computer seat not seated", [](JsonValue& s) { s[6][0] = 30; }},
        {"bad date", [](JsonValue& s) { s[1] = "2024/2/30"; }},
        {"day 1 not 1 January", [](JsonValue& s) { s[2] = "2024/3/1"; }},
        {"day 1 garbage", [](JsonValue& s) { s[2] = "/"; }},
        {"map out of range", [](JsonValue& s) { s[8] = 28; }},
        {"turn not a seat", [](JsonValue& s) { s[12] = 2; }},
        {"field of the wrong kind", [](JsonValue& s) { s[14] = JsonValue::array(); }},
        {"fraction", [](JsonValue& s) { s[9] = 1.5; }},
        {"too big", [](JsonValue& s) { s[9] = 1e12; }},
        {"seat record not a list", [](JsonValue& s) { s[18] = 5; }},
        {"board not a list", [](JsonValue& s) { s[19] = "board"; }},
        {"map flags not text", [](JsonValue& s) { s[20] = 1; }},
        {"game id out of range", [](JsonValue& s) { s[23] = 10; }},
    };
    GameData gd;
    for (const Case& c : cases) {
        JsonValue slot = goodSlot({1, 2});
        // Each case starts from a fresh slot that passes, so the refusal is owed to the harm
        // alone.
        ASSERT_TRUE(SaveSlot::check(slot));
        c.harm(slot);
        // Stored as text under the real key, so that the summary and the load read it the way they
        // read any slot.
        plain().setString("saveGameId[1]", engine::dump(slot));
        const SlotSummary s = gd.loadGameInfo(1);
        EXPECT_EQ(s.state, SlotSummary::State::Damaged) << c.what;
        EXPECT_FALSE(s.error.empty()) << c.what;
        EXPECT_FALSE(gd.loadGame(1)) << c.what;
        // A known value to spot a half-done restore: the slot names another map, which would show
        // here if anything were applied before the check.
        gd.level = game::_LEVEL_TAIWAN_;
        // The slot is passed in directly, so restore has to check it itself and cannot count on
        // loadGame having done so.
        EXPECT_FALSE(SaveSlot::restore(gd, 1, slot, *seats, *board)) << c.what;
        EXPECT_EQ(gd.level, game::_LEVEL_TAIWAN_) << c.what;
    }
    // A slot that came back from the server still rewardable carries -1 as its id.
    JsonValue downloaded = goodSlot({1, 2});
    downloaded.back() = -1;
    EXPECT_TRUE(SaveSlot::check(downloaded));
    // Text that is cut off and does not parse is Damaged too, and not taken for an empty slot.
    plain().setString("saveGameId[1]", "[1, 2");
    EXPECT_EQ(gd.loadGameInfo(1).state, SlotSummary::State::Damaged);
}

TEST_F(SaveSlotTest, RefusedSeatOrBoardRecordChangesNothing) {
    GameData gd;
    gd.level = game::_LEVEL_TAIWAN_;
    gd.round = 3;
    seats->refuse = true;
    // The slot itself is well formed here; it is the seat's own check that stops the restore.
    EXPECT_FALSE(SaveSlot::restore(gd, 1, goodSlot({1, 2}), *seats, *board));
    seats->refuse = false;
    board->refuse = true;
    EXPECT_FALSE(SaveSlot::restore(gd, 1, goodSlot({1, 2}), *seats, *board));
    // Still empty after the board's refusal, so the board has to accept before the first seat is
    // loaded. The other way round, seats would already hold the new game while the record kept the
    // old one.
    EXPECT_TRUE(seats->loaded.empty());
    EXPECT_EQ(gd.level, game::_LEVEL_TAIWAN_);
    EXPECT_EQ(gd.round, 3);
    EXPECT_EQ(gd.contiGameId, -1);
}

TEST_F(SaveSlotTest, AnOlderSlotEndingAfterItsBoardReadsZeroes) {
    JsonValue slot = goodSlot({1, 2});
    // Cuts the map flags, jackpot, draw day and game id, items 20 to 23, and leaves the board as
    // the last item.
    slot.erase(slot.begin() + 20, slot.end());
    EXPECT_FALSE(SaveSlot::check(slot));  // not the current layout
    // Two grades of acceptance: check wants the full current layout, readable also takes this
    // shorter one, and restore goes by the second.
    ASSERT_TRUE(SaveSlot::readable(slot));
    GameData gd;
    // Not 0, so that the test sees restore write the 0 and not just leave the field as it was.
    gd.lottery = 9;
    ASSERT_TRUE(SaveSlot::restore(gd, 1, slot, *seats, *board));
    EXPECT_EQ(gd.lottery, 0);
    EXPECT_EQ(gd.uniqueGameId, 0);
    EXPECT_EQ(SaveSlot::summary(slot).info[game::LOADGAME_INFO::UID], 0);
}

// ---- migration ----

class MigrationTest : public datatest::DataTest {
protected:
    // Call this before creating a GameData, because its constructor is what runs the migration,
    // and only if the service is registered by then.
    void startWith(const std::string& version) {
        sealed().setString("data_ver", version);
        plain().setString("dalbrix_version", "v_gift");  // no wipe
        h().rt().services().set<game::SaveMigration>(std::make_unique<game::SlotMigration>());
    }
    JsonValue slot(int n) {
        // The slot must exist and be a list, since the result is dereferenced without a check.
        return *game::JsonPrefs::GetArrayList("saveGameId[" + std::to_string(n) + "]");
    }
};

TEST_F(MigrationTest, FreshInstallWritesTheDataVersion) {
    h().rt().services().set<game::SaveMigration>(std::make_unique<game::SlotMigration>());
    // Creating the record is enough: the data version and the music id are written without any
    // slot to migrate.
    GameData gd;
    EXPECT_EQ(sealed().getString("data_ver"), "7.0");
    EXPECT_EQ(plain().getInt("musicId"), 11);
}

TEST_F(MigrationTest, VersionBelowOneNineGetsItsHeadAndIsReshaped) {
    startWith("1.5");
    // Before the version item and the way and costume items: date, date, seats, computers...
    JsonValue old = goodSlot({3, 9});
    // The higher items go first, so that index 0 still means the version when its turn comes. 24 -
    // 3 leaves 21 items, with the dates at 0 and 1 and the seats at 2.
    old.erase(old.begin() + 3, old.begin() + 5);
    old.erase(old.begin());
    plain().setString("saveGameId[0]", engine::dump(old));
    GameData::wearSuit.fill(0);
    // The slot has no costumes of its own, so the migration takes what each seated character wears
    // now: 0 for 3 and 4 for 9. This has to be set before the record is created.
    GameData::wearSuit[9] = 4;
    GameData gd;
    const JsonValue s = slot(0);
    // 22 + 2 seats, the full current layout.
    ASSERT_EQ(s.size(), 24u);
    EXPECT_EQ(s[0], "7.0");
    EXPECT_EQ(s[3], 0);
    EXPECT_EQ(s[4], JsonValue(std::vector<int>{0, 4}));
    EXPECT_EQ(s[5], JsonValue(std::vector<int>{3, 9}));
    EXPECT_EQ(s[6], JsonValue(std::vector<int>{9}));
    EXPECT_TRUE(SaveSlot::check(s));
    EXPECT_EQ(sealed().getString("data_ver"), "7.0");
    EXPECT_EQ(plain().getInt("musicId"), 11);
}

TEST_F(MigrationTest, TheLayoutComesFromTheSlotNotFromTheDataVersion) {
    // A lost sealed store reads "0": a slot that has its version item gets no second one.
    startWith("0");
    const JsonValue current = goodSlot({1, 2});
    plain().setString("saveGameId[1]", engine::dump(current));
    // A slot lacking the version item under a data version that should have it gets one.
    JsonValue headless = goodSlot({1, 2});
    // Item 0 is now a date where the version text should be.
    headless.erase(headless.begin());
    plain().setString("saveGameId[2]", engine::dump(headless));
    GameData gd;
    EXPECT_EQ(slot(1), current);
    // Getting its version item back makes this slot equal to the one that was complete all along.
    EXPECT_EQ(slot(2), current);
}

TEST_F(MigrationTest, NewerLayoutIsLeftAloneAndOlderHeadKept) {
    startWith("6.5");
    const JsonValue current = goodSlot({1, 2});
    plain().setString("saveGameId[1]", engine::dump(current));
    JsonValue old = goodSlot({4, 5});
    old[0] = "6.5";
    // Only the way and the costumes go. The version item stays in front, so the slot must be given
    // the two items but no second head.
    old.erase(old.begin() + 3, old.begin() + 5);
    plain().setString("saveGameId[3]", engine::dump(old));
    GameData gd;
    EXPECT_EQ(slot(1), current);
    // Reshaped only: the version item stays what it was.
    const JsonValue s = slot(3);
    EXPECT_EQ(s[0], "6.5");
    EXPECT_EQ(s[3], 0);
    // The seats moved back from item 3 to item 5 behind the two inserted items.
    EXPECT_EQ(s[5], JsonValue(std::vector<int>{4, 5}));
}

TEST_F(MigrationTest, ASlotThatStaysDamagedIsKeptAsStored) {
    startWith("1.5");
    // Headless, and its seat list not a list.
    JsonValue odd = goodSlot({1, 2});
    odd.erase(odd.begin());
    // With the version item gone, the seats are item 4 and not 5.
    odd[4] = 3;
    const std::string stored = engine::dump(odd);
    plain().setString("saveGameId[0]", stored);
    // Reshaped, but a seat id out of range leaves the costumes short.
    JsonValue bad = goodSlot({1, 2});
    bad.erase(bad.begin() + 3, bad.begin() + 5);
    // The seats are item 3 once the two items before them are cut. 500 belongs to no character, so
    // no costume can be found for it.
    bad[3][1] = 500;
    const std::string storedBad = engine::dump(bad);
    plain().setString("saveGameId[1]", storedBad);
    GameData gd;
    // Compared as text: a slot whose migration does not end in a valid layout is not written back,
    // not even in part.
    EXPECT_EQ(plain().getString("saveGameId[0]"), stored);
    EXPECT_EQ(plain().getString("saveGameId[1]"), storedBad);
    EXPECT_EQ(gd.loadGameInfo(0).state, SlotSummary::State::Damaged);
    EXPECT_EQ(gd.loadGameInfo(1).state, SlotSummary::State::Damaged);
    // The data version moves on even though two slots were left as they were.
    EXPECT_EQ(sealed().getString("data_ver"), "7.0");
}

TEST_F(MigrationTest, ReshapeSkipsCharacterIdsOutOfRange) {
    JsonValue s =
        JsonValue::array({"7.0", "2024/1/1", "2024/1/1", JsonValue::array({1, 500, -3}), 1});
    // Reshaping still succeeds: the seats at item 3 mark the layout without way and costumes, and
    // both are put in before them. Character 1 gives one costume; 500 and -3 would index outside
    // the costume table and give none.
    ASSERT_TRUE(game::SlotMigration::reshape(s));
    EXPECT_EQ(s[4].size(), 1u);  // the slot reader then shows it as damaged
    EXPECT_FALSE(SaveSlot::check(s));
}

// ---- game ids and the lottery ----

TEST_F(SaveSlotTest, NewGameIdAvoidsUsedIdsAndClearsTheOthersMarks) {
    GameData gd;
    int slotNo = 0;
    for (int id : {2, 5, 7}) {
        JsonValue s = goodSlot({1, 2});
        // The game id is the last item of a slot, so this gives the three slots the ids 2, 5 and
        // 7.
        s.back() = id;
        plain().setString("saveGameId[" + std::to_string(slotNo++) + "]", engine::dump(s));
    }
    // Marks all ten ids as recorded, so that each one cleared later shows up.
    for (int id = 0; id <= 9; ++id) gd.recordGameID(id);
    // Seven ids are free. Repeating the draw this often gives a taken id ample chance to turn up
    // if it were not left out.
    for (int i = 0; i < 200; ++i) {
        const int id = gd.newUniqueGameID();
        EXPECT_TRUE(id >= 0 && id <= 9 && id != 2 && id != 5 && id != 7) << id;
    }
    for (int id = 0; id <= 9; ++id) {
        const bool used = id == 2 || id == 5 || id == 7;
        // A recorded id cannot be rewarded again. Ids still held by a slot keep their mark, while
        // the free ones lose it and can earn a reward in a new game.
        EXPECT_EQ(gd.isRewardableGameID(id), !used) << id;
    }
    EXPECT_EQ(gd.getRewardAllWin(), 0);
    EXPECT_EQ(sealed().getString("rewardAll"), "done");
}

// Seats kept in maps by character id. A seat exists exactly when it has an entry in lots, even an
// empty one, so a test must fill lots for each seated id. Hands and tickets of unknown ids read as
// empty.
class FakePlaySeats : public game::PlaySeats {
public:
    bool hasSeat(int id) const override { return lots.count(id) > 0; }
    std::vector<int> hand(int id) const override {
        return hands.count(id) ? hands.at(id) : std::vector<int>{};
    }
    bool isBankrupt(int id) const override {
        return std::find(dead.begin(), dead.end(), id) != dead.end();
    }
    std::string lotteries(int id) const override { return lots.count(id) ? lots.at(id) : ""; }
    bool isComputer(int id) const override {
        return std::find(ai.begin(), ai.end(), id) != ai.end();
    }
    bool playsForHuman(int) const override { return false; }
    std::map<int, std::string> lots;
    std::map<int, std::vector<int>> hands;
    std::vector<int> dead, ai;
};

TEST_F(SaveSlotTest, LotteryNumbersAndTicketPrice) {
    GameData gd;
    auto fake = std::make_unique<FakePlaySeats>();
    // Seat 1 takes 3 and 17. Seat 2 is bankrupt, so its 5 counts as free. Seat 4 takes nothing:
    // one part is no number, 40 lies above 28 and the last part is empty.
    fake->lots = {{1, "3,17"}, {2, "5"}, {4, "bad,40,"}};
    fake->dead = {2};
    // The move leaves fake empty, so all its fields have to be filled before this.
    h().rt().services().set<game::PlaySeats>(std::move(fake));
    gd.playTurnIds = {1, 2, 4};
    std::vector<int> expect;
    for (int n = 1; n <= 28; ++n)
        if (n != 3 && n != 17) expect.push_back(n);
    // 26 numbers in ascending order: 1 to 28 without the two that seat 1 holds.
    EXPECT_EQ(GameData::validLotto(), expect);
    // The ticket price depends on the starting money, but not by a simple scale: 0 costs the same
    // 3000 as 300000.
    for (auto [money, price] :
         {std::pair{50000, 1000}, {100000, 2000}, {300000, 3000}, {0, 3000}}) {
        gd.defaultMoney = money;
        EXPECT_EQ(GameData::aLottoAmount(), price);
    }
}

}  // namespace
