// The stored slots of every layout (tests/fixtures/saves), brought up to date by the
// slot's repairs, restore real seats: the seat check takes every record they hold.

#include <gtest/gtest.h>

#include <filesystem>

#include "SeatFixtures.h"
#include "engine/core/FileRead.h"
#include "game/data/SaveSlot.h"
#include "game/data/SaveSlotVersion.h"
#include "game/data/SlotMigration.h"

using namespace game;
using seattest::SeatTest;

namespace {

class KeptBoard : public BoardRecord {
public:
    engine::JsonValue saveBoard() const override { return engine::JsonValue::array(); }
    bool loadBoard(int, const engine::JsonValue&) override { return true; }
};

}  // namespace

TEST_F(SeatTest, StoredSlotsOfEveryLayoutRestoreTheirSeats) {
    seattest::marketOf(12);
    for (int v = SLV_BASE; v < SLV_END; ++v) {
        const auto version = static_cast<SaveSlotVersion>(v);
        const std::string name = std::string(slotVersionName(version)) + ".json";
        SCOPED_TRACE(name);
        std::string text, error;
        ASSERT_TRUE(engine::readFileBounded(
            std::filesystem::path(DALBRIX_TEST_FIXTURES) / "saves" / name, 1 << 20, text, error))
            << error;
        auto slot = engine::parseJson(text);
        ASSERT_TRUE(slot);
        EXPECT_EQ(SlotMigration::toCurrent(*slot), version);  // the layout it came in
        EXPECT_EQ(slotVersionOf(*slot), kCurrentSlotVersion);

        seattest::FakeHost into;
        into.object = &obj;
        into.bg = &bg;
        CharSeatRecords records(into);
        KeptBoard board;
        ASSERT_TRUE(SaveSlot::restore(gd, 1, *slot, records, board, &error)) << error;
        ASSERT_FALSE(into.seats.empty());
        for (const Char* s : into.seats) {
            ASSERT_NE(s, nullptr);
            EXPECT_NE(std::find(gd.playTurnIds.begin(), gd.playTurnIds.end(), s->_id),
                      gd.playTurnIds.end());
        }
        // A record written before the daily mark counts the month's cards as dealt.
        if (isSlotVersionBefore(version, SLV_SEAT_ROUND_CHECKED)) {
            EXPECT_EQ(into.seats[0]->thisRoundChecked, 2);
        }
    }
}
