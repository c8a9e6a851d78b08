#pragma once
// The layouts a save slot has had, and which layout a slot list has.
//
// A slot carries no layout number: its item 0 is the data version text "7.0", which stored
// slots and the server keep as it is. SaveSlotVersion is this code's own list of layouts,
// oldest first, one entry per change to what a slot holds; slotVersionOf() tells a slot's
// layout from what the slot holds. SlotMigration brings an older slot to the current layout
// one change at a time, each repair behind isSlotVersionBefore(); SaveSlot writes, checks
// and reads the current layout only.
//
// The list is append-only: a change to the slot or to the seat record adds one entry just
// before SLV_END, named after the change, and no entry is ever reordered, renamed or
// removed (tests/fixtures/saves holds one slot of each layout, named by slotVersionName).
// The order is the order in which the repairs run. docs/saves.md says how to add one.

#include <span>

#include "engine/assets/Json.h"
#include "game/data/SaveSlot.h"

namespace game {

enum SaveSlotVersion : int {
    SLV_BASE = 0,                // the oldest layout read: no version item, the seats at item 2
    SLV_VERSION_ITEM = 1,        // the data version text at item 0
    SLV_WAY_AND_COSTUMES = 2,    // openMapWay at 3, one costume per seat at 4; the seats at 5
    SLV_MAP_FLAGS = 3,           // the completed-map flags after the board record
    SLV_LOTTERY = 4,             // the jackpot after them
    SLV_LOTTERY_ROUND = 5,       // the draw day after that
    SLV_GAME_ID = 6,             // the game id, the last item
    SLV_SEAT_ROUND_CHECKED = 7,  // thisRoundChecked appended to the seat record (51 entries)
    SLV_END,                     // one past the newest: a new entry goes just before this
};

inline constexpr SaveSlotVersion kCurrentSlotVersion = static_cast<SaveSlotVersion>(SLV_END - 1);

// Whether a slot of layout `have` predates `change`, so that change's repair applies.
constexpr bool isSlotVersionBefore(SaveSlotVersion have, SaveSlotVersion change) {
    return have < change;
}

// The entry's name without "SLV_", lower case ("way_and_costumes"): logs and fixture names.
const char* slotVersionName(SaveSlotVersion v);

// One item of the slot list and the layouts it exists in, [since, until).
struct SlotField {
    SAVELOAD_INDEX index;             // its name in the current layout
    const char* name;                 // that name as text
    SaveSlotVersion since;            // the first layout that holds it
    SaveSlotVersion until = SLV_END;  // the first layout that no longer holds it
    // What a slot of an older layout gets in its place, as JSON text; null where the
    // repair is a step of its own (the version item, the map way and the costumes).
    const char* fill = nullptr;
};

// The slot's items in write order; SVINDEX_CHARS stands for the n seat records.
std::span<const SlotField> slotFields();
// Whether field f is in layout v.
constexpr bool slotFieldIn(const SlotField& f, SaveSlotVersion v) {
    return v >= f.since && v < f.until;
}
// The slot item that change v added, or null.
const SlotField* slotFieldAddedBy(SaveSlotVersion v);
// How many items a slot of layout v has for the given number of seats.
int slotItemCount(SaveSlotVersion v, int seats);
// The seats of a slot of layout v: the length of its seat list, 0 when that is not a list
// of 1 to 6 entries.
int slotSeatCount(const engine::JsonValue& slot, SaveSlotVersion v);
// Where item `index` sits in a slot of layout v with the given seats; -1 when v lacks it.
int slotItemPosition(SAVELOAD_INDEX index, SaveSlotVersion v, int seats);

// One entry appended to the end of the seat record (`Char.saveData`). Seat entries are only
// ever appended, so a record's length tells its layout.
struct SeatField {
    const char* name;       // the seat's field
    SaveSlotVersion since;  // the layout that added it
    const char* fill;       // JSON text of what a record written before it gets
};

inline constexpr int kSeatRecordBaseEntries = 50;  // entries of a seat record of SLV_BASE

// The seat record's appended entries, oldest first.
std::span<const SeatField> seatFieldsAdded();
// The seat entry that change v added, or null.
const SeatField* seatFieldAddedBy(SaveSlotVersion v);
// How many entries a seat record of layout v has.
int seatRecordEntries(SaveSlotVersion v);

// The layout of a slot list: the one before the first change (in list order) the slot does
// not hold. The slot may hold later changes too (an older slot without its version item
// may still have its full tail): the repairs pass over what it holds. A list that shows no
// missing change reads as kCurrentSlotVersion, damaged or not; the check refuses damage.
SaveSlotVersion slotVersionOf(const engine::JsonValue& slot);
// Whether a slot that holds every change before v holds v too (v > SLV_BASE): the tests
// slotVersionOf() is made of.
bool slotHoldsChange(const engine::JsonValue& slot, SaveSlotVersion v);

}  // namespace game
