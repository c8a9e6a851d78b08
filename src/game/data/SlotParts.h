#pragma once
// What a save slot and the draw pile use of the seats and the board. The slot code calls
// them through these narrow interfaces; the play controller registers its adapters as
// runtime services (the seats of the running game through CharSeatRecords and
// CharPlaySeats of src/game/players, the board view), and tests register fakes. Without a
// registered part a save writes nothing (logged) and a load refuses the slot, so a half-made slot
// is never stored.

#include <string>
#include <vector>

#include "engine/assets/Json.h"

namespace game {

// The seat records of the running game, one flat list per seat in turn order.
class SeatRecords {
public:
    virtual ~SeatRecords() = default;
    virtual engine::JsonValue saveSeat(int turnPos) const = 0;  // `Char.saveData()` of that seat
    // Whether the record can be read for that character; a load checks every seat first,
    // so a refused record leaves every seat as it was.
    virtual bool checkSeat(int charId, const engine::JsonValue& record) const = 0;
    // Makes the seat at turnPos for charId from a record checkSeat accepted (`Char.loadData`).
    virtual void loadSeat(int turnPos, int charId, const engine::JsonValue& record) = 0;
};

// The board record (`BackGroundView.saveData` / `loadData`) of the map just read.
class BoardRecord {
public:
    virtual ~BoardRecord() = default;
    virtual engine::JsonValue saveBoard() const = 0;
    // Reads the map level and restores the board over it; false, with nothing changed, for a
    // damaged record or another map's.
    virtual bool loadBoard(int level, const engine::JsonValue& record) = 0;
};

// What the draw pile, the lottery and the rematch read of the seats, by character id.
class PlaySeats {
public:
    virtual ~PlaySeats() = default;
    virtual bool hasSeat(int charId) const = 0;           // a seat plays this character
    virtual std::vector<int> hand(int charId) const = 0;  // its cards, in hand order
    virtual bool isBankrupt(int charId) const = 0;        // state CHAR_STATE_ID DIED
    virtual std::string lotteries(int charId) const = 0;  // held numbers, "3,17" or ""
    virtual bool isComputer(int charId) const = 0;        // a computer seat
    virtual bool playsForHuman(int charId) const = 0;     // `useAI`: the computer plays a human
};

}  // namespace game
