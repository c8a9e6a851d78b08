// The save-slot layouts, their items and the layout of a slot list.

#include "game/data/SaveSlotVersion.h"

#include <cstddef>
#include <iterator>
#include <string>

#include "game/data/GameData.h"

namespace game {

namespace {

using engine::JsonValue;

// One name per entry, in the order of the list.
constexpr const char* kNames[] = {
    "base",    "version_item",  "way_and_costumes", "map_flags",
    "lottery", "lottery_round", "game_id",          "seat_round_checked",
};
static_assert(std::size(kNames) == SLV_END, "every save-slot version needs its name");

constexpr SlotField kFields[] = {
    {SVINDEX_VER, "SVINDEX_VER", SLV_VERSION_ITEM},
    {SVINDEX_DATE_NOW, "SVINDEX_DATE_NOW", SLV_BASE},
    {SVINDEX_DATE_1, "SVINDEX_DATE_1", SLV_BASE},
    {SVINDEX_WAY, "SVINDEX_WAY", SLV_WAY_AND_COSTUMES},
    {SVINDEX_SUIT, "SVINDEX_SUIT", SLV_WAY_AND_COSTUMES},
    {SVINDEX_P, "SVINDEX_P", SLV_BASE},
    {SVINDEX_AI, "SVINDEX_AI", SLV_BASE},
    {SVINDEX_MODE, "SVINDEX_MODE", SLV_BASE},
    {SVINDEX_MAPID, "SVINDEX_MAPID", SLV_BASE},
    {SVINDEX_ROUND, "SVINDEX_ROUND", SLV_BASE},
    {SVINDEX_INTERESTROUND, "SVINDEX_INTERESTROUND", SLV_BASE},
    {SVINDEX_FEEROUND, "SVINDEX_FEEROUND", SLV_BASE},
    {SVINDEX_WHOSTURN, "SVINDEX_WHOSTURN", SLV_BASE},
    {SVINDEX_WINCONDITION, "SVINDEX_WINCONDITION", SLV_BASE},
    {SVINDEX_DEFAULTMONEY, "SVINDEX_DEFAULTMONEY", SLV_BASE},
    {SVINDEX_GAMETIME, "SVINDEX_GAMETIME", SLV_BASE},
    {SVINDEX_WALKTYPE, "SVINDEX_WALKTYPE", SLV_BASE},
    {SVINDEX_CHARS, "SVINDEX_CHARS", SLV_BASE},
    {SVINDEX_MAPS, "SVINDEX_MAPS", SLV_BASE},
    // The reader ignores the flags, so an older slot gets the text a missing item reads as.
    {SVINDEX_COMPLETEMAP, "SVINDEX_COMPLETEMAP", SLV_MAP_FLAGS, SLV_END, "\"\""},
    {SVINDEX_LOTTERY, "SVINDEX_LOTTERY", SLV_LOTTERY, SLV_END, "0"},
    {SVINDEX_LOTTERYROUND, "SVINDEX_LOTTERYROUND", SLV_LOTTERY_ROUND, SLV_END, "0"},
    {SVINDEX_UID, "SVINDEX_UID", SLV_GAME_ID, SLV_END, "0"},
};

// A record without entry 51 restores with the month's cards counted as dealt.
constexpr SeatField kSeatFields[] = {
    {"thisRoundChecked", SLV_SEAT_ROUND_CHECKED, "2"},
};

}  // namespace

const char* slotVersionName(SaveSlotVersion v) {
    return v >= SLV_BASE && v < SLV_END ? kNames[static_cast<std::size_t>(v)] : "unknown";
}

const SlotField* slotFieldAddedBy(SaveSlotVersion v) {
    for (const SlotField& f : kFields)
        if (f.since == v) return &f;
    return nullptr;
}

const SeatField* seatFieldAddedBy(SaveSlotVersion v) {
    for (const SeatField& f : kSeatFields)
        if (f.since == v) return &f;
    return nullptr;
}

std::span<const SlotField> slotFields() {
    return kFields;
}

std::span<const SeatField> seatFieldsAdded() {
    return kSeatFields;
}

int slotSeatCount(const JsonValue& slot, SaveSlotVersion v) {
    const int at = slotItemPosition(SVINDEX_P, v, 1);
    if (at < 0 || !slot.is_array() || slot.size() <= static_cast<std::size_t>(at)) return 0;
    const JsonValue& seats = slot[static_cast<std::size_t>(at)];
    if (!seats.is_array() || seats.empty() ||
        seats.size() > static_cast<std::size_t>(GameData::_MAX_PLAYERS_))
        return 0;
    return static_cast<int>(seats.size());
}

int slotItemCount(SaveSlotVersion v, int seats) {
    int count = 0;
    for (const SlotField& f : kFields)
        if (slotFieldIn(f, v)) count += f.index == SVINDEX_CHARS ? seats : 1;
    return count;
}

int slotItemPosition(SAVELOAD_INDEX index, SaveSlotVersion v, int seats) {
    int at = 0;
    for (const SlotField& f : kFields) {
        if (!slotFieldIn(f, v)) continue;
        if (f.index == index) return at;
        at += f.index == SVINDEX_CHARS ? seats : 1;
    }
    return -1;
}

int seatRecordEntries(SaveSlotVersion v) {
    int entries = kSeatRecordBaseEntries;
    for (const SeatField& f : kSeatFields)
        if (v >= f.since) ++entries;
    return entries;
}

bool slotHoldsChange(const JsonValue& slot, SaveSlotVersion v) {
    if (!slot.is_array()) return true;
    const SaveSlotVersion before = static_cast<SaveSlotVersion>(v - 1);
    switch (v) {
        case SLV_VERSION_ITEM:
            // Without it item 0 is the current day: a date, where a version has no "/".
            return slot.empty() || !slot[0].is_string() ||
                   slot[0].get<std::string>().find('/') == std::string::npos;
        case SLV_WAY_AND_COSTUMES:
            // Without them item 3 is the seat list; with them the map way, a number.
            return slot.size() <= 3 || !slot[3].is_array();
        default:
            break;
    }
    if (const SlotField* f = slotFieldAddedBy(v); f != nullptr && f->fill != nullptr) {
        // An item with a fill: without it the slot has the item count of the layout before.
        const int n = slotSeatCount(slot, before);
        return n == 0 || slot.size() != static_cast<std::size_t>(slotItemCount(before, n));
    }
    if (seatFieldAddedBy(v) != nullptr) {
        const int n = slotSeatCount(slot, before);
        if (n == 0 || slot.size() != static_cast<std::size_t>(slotItemCount(before, n)))
            return true;
        const int first = slotItemPosition(SVINDEX_CHARS, before, n);
        const std::size_t entries = static_cast<std::size_t>(seatRecordEntries(before));
        for (int i = 0; i < n; ++i) {
            const JsonValue& record = slot[static_cast<std::size_t>(first + i)];
            if (!record.is_array() || record.size() != entries) return true;
        }
        return false;
    }
    return true;  // no test for it: a version without one is a fault the fixture test shows
}

SaveSlotVersion slotVersionOf(const JsonValue& slot) {
    for (int v = SLV_BASE + 1; v < SLV_END; ++v) {
        const auto change = static_cast<SaveSlotVersion>(v);
        if (!slotHoldsChange(slot, change)) return static_cast<SaveSlotVersion>(v - 1);
    }
    return kCurrentSlotVersion;
}

}  // namespace game
