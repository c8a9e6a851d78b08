// Seats through a whole save slot: saved with the slot, checked before anything changes,
// and made again by the restore.

#include <gtest/gtest.h>

#include "SeatFixtures.h"
#include "game/data/SaveSlot.h"
#include "game/data/SlotParts.h"

using namespace game;
using seattest::SeatTest;

namespace {

// Keeps the board out of these tests: it saves an empty list and accepts whatever it is handed, so
// a failed restore cannot come from the board's part of the slot.
class KeptBoard : public BoardRecord {
public:
    engine::JsonValue saveBoard() const override { return engine::JsonValue::array(); }
    bool loadBoard(int, const engine::JsonValue&) override { return true; }
};

struct SlotTest : SeatTest {
    SlotTest() {
        gd.initGameDate("2024/1/1");
        gd.round = 5;
        gd.roundCount = 3;
        seattest::marketOf(3);
    }
    void twoSeats() {
        Char& a = seat(3);
        Char& b = seat(17);
        gd.totalPlayers = 2;
        gd.playSuits = {0, 0};
        gd.aiCharId = {17};
        a.money = 4321;
        a.allCards = {25, 9};
        a.lotteries = "4";
        a.currPos = at(8, 2);
        a.direction = DIR_DOWN;
        // Set by hand, because these seats do not go through initOriginPos, where a seat listed in
        // aiCharId would become a computer player.
        b.isAI = true;
        b.setStateCount(pSLEEP, 2);
    }
};

}  // namespace

TEST_F(SlotTest, SeatsRoundTripThroughASaveSlot) {
    twoSeats();
    CharSeatRecords records(host);
    KeptBoard board;
    const engine::JsonValue slot = SaveSlot::build(gd, records, board);
    std::string why;
    ASSERT_TRUE(SaveSlot::check(slot, &why)) << why;

    // A second host with its own empty seat list, so the seats found in it below can only come
    // from the restore and not from twoSeats().
    seattest::FakeHost other;
    other.object = &obj;
    other.bg = &bg;
    CharSeatRecords into(other);
    ASSERT_TRUE(SaveSlot::restore(gd, 1, slot, into, board, &why)) << why;
    ASSERT_EQ(other.seats.size(), 2u);
    EXPECT_EQ(other.seats[0]->_id, 3);
    EXPECT_EQ(other.seats[0]->money, 4321);
    EXPECT_EQ(other.seats[0]->allCards, (std::vector<int>{25, 9}));
    EXPECT_EQ(other.seats[0]->currPos.ToString(), "8,2");
    EXPECT_EQ(other.seats[1]->_id, 17);
    EXPECT_TRUE(other.seats[1]->isSleeping());
    // The pile was rebuilt, then one copy per hand card taken out.
    EXPECT_EQ(std::count(gd.cardBufferArr.begin(), gd.cardBufferArr.end(), 9),
              Constants::_CARD_VALID_NUMBER_[9] - 1);
}

TEST_F(SlotTest, ADamagedSeatRecordRefusesTheSlotBeforeAnySeatIsMade) {
    twoSeats();
    CharSeatRecords records(host);
    KeptBoard board;
    engine::JsonValue slot = SaveSlot::build(gd, records, board);
    // The first seat's record stays good, so a restore that made seats while still checking would
    // leave one behind in the new host. The value 7 lies outside the facings, of which 4 is
    // already refused.
    slot[SaveSlot::kHeaderItems + 1][10] = 7;  // the second seat's facing
    seattest::FakeHost other;
    other.object = &obj;
    other.bg = &bg;
    CharSeatRecords into(other);
    std::string why;
    EXPECT_FALSE(SaveSlot::restore(gd, 1, slot, into, board, &why));
    EXPECT_TRUE(other.seats.empty());
}
