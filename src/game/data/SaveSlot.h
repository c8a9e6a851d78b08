#pragma once
// The save-slot list under "saveGameId[N]": its layout, the checks every item passes
// before use, the writer, the summary the save and load screens show, and the restore of
// the data a slot holds (the game record's fields, the seats, the board, the market).
//
// Layout for n seats (22 + n items, the game id always last):
//   0..16       header: version, current day, day 1, map way, costumes, seats, computer
//               seats, mode, map, turns, settlement day, fee day, whose turn, win target,
//               starting money, time limit, start vehicle
//   17..16+n    the seat records in turn order
//   17+n        the board record     18+n the 28 completed-map flags
//   19+n        the jackpot          20+n the draw day        21+n the game id 0..9
// This is the current layout (kCurrentSlotVersion). A slot of an older layout is brought
// to it first (readable(), through SlotMigration); check() takes the current layout only.
//
// Slots are outside input (edited on disk, downloaded from the server): check() refuses a
// list whose items have the wrong kind, count or range, and a refused slot is shown as
// damaged and never loaded, not even in part.

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Json.h"

namespace game {

class GameData;
class SeatRecords;
class BoardRecord;

// Positions in a slot of one seat; from SVINDEX_MAPS on each further seat adds one.
enum SAVELOAD_INDEX : int {
    SVINDEX_VER = 0,
    SVINDEX_DATE_NOW = 1,
    SVINDEX_DATE_1 = 2,
    SVINDEX_WAY = 3,
    SVINDEX_SUIT = 4,
    SVINDEX_P = 5,
    SVINDEX_AI = 6,
    SVINDEX_MODE = 7,
    SVINDEX_MAPID = 8,
    SVINDEX_ROUND = 9,
    SVINDEX_INTERESTROUND = 10,
    SVINDEX_FEEROUND = 11,
    SVINDEX_WHOSTURN = 12,
    SVINDEX_WINCONDITION = 13,
    SVINDEX_DEFAULTMONEY = 14,
    SVINDEX_GAMETIME = 15,
    SVINDEX_WALKTYPE = 16,
    SVINDEX_CHARS = 17,
    SVINDEX_MAPS = 18,
    SVINDEX_COMPLETEMAP = 19,
    SVINDEX_LOTTERY = 20,
    SVINDEX_LOTTERYROUND = 21,
    SVINDEX_UID = 22,
};

// Positions of a slot summary, as LOADGAME_INFO::UID (short names kept out of the namespace).
struct LOADGAME_INFO {
    enum : int {
        VER = 0,
        UID = 1,
        DATE = 2,
        MODE = 3,
        MAPID = 4,
        AI = 5,
        PLAYER = 6,
        WAY = 7,
        SUIT = 8,
    };
};

// What a slot holds, for the save and load screens.
struct SlotSummary {
    enum class State { Empty, Damaged, Ready };
    State state = State::Empty;
    engine::JsonValue info = engine::JsonValue::array();  // the 9 positions when Ready
    std::string error;                                    // why it is Damaged
};

class SaveSlot {
public:
    SaveSlot() = delete;

    static constexpr int kHeaderItems = 17;  // positions 0..16
    static constexpr int kTailItems = 5;     // board, map flags, jackpot, draw day, game id
    static constexpr int itemCount(int seats) { return kHeaderItems + seats + kTailItems; }
    static constexpr int kMaxGameId = 9;

    // The slot list of the running game: its record's fields, the seats and the board.
    static engine::JsonValue build(const GameData& gd, const SeatRecords& seats,
                                   const BoardRecord& board);
    // Whether the list is a slot of the current layout with every item usable; the first
    // fault in *error.
    static bool check(const engine::JsonValue& slot, std::string* error = nullptr);
    // The slot brought to the current layout (in memory) when check() then accepts it;
    // none, the fault in *error, otherwise.
    static std::optional<engine::JsonValue> readable(engine::JsonValue slot,
                                                     std::string* error = nullptr);
    // The summary of a slot list of any layout: Damaged when readable() refuses it.
    static SlotSummary summary(const engine::JsonValue& slot);
    // Restores a slot of any layout into the record, the seats, the board and the market (read from
    // "system[" + slot + "]"); the record's contiGameId becomes slotNo. Nothing at all is
    // changed, and false returned (logged), when the slot, a seat record or the board
    // record is refused. The seats' costumes go to wearSuit and the sealed "wearSuit" + id.
    static bool restore(GameData& gd, int slotNo, const engine::JsonValue& slot, SeatRecords& seats,
                        BoardRecord& board, std::string* error = nullptr);

    // "y/m/d" as three numbers of a real date (decimal digits, no sign), or nothing.
    static std::optional<std::vector<int>> parseDate(const std::string& text);
};

}  // namespace game
