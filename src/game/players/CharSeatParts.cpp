/*
 * Answers questions about seats, and saves and rebuilds them, by going to the host on each call
 * and keeping no seat pointer in between. Saving finds a seat by its place in the host's list,
 * while the play questions look it up by character id and answer false or empty when the host has
 * none. checkSeat judges a record without touching the host, and loadSeat does no check of its
 * own, so a record has to pass checkSeat before it is loaded.
 */
#include "game/players/CharSeatParts.h"

#include "engine/core/Log.h"
#include "game/players/Char.h"
#include "game/players/SeatHost.h"

namespace game {

engine::JsonValue CharSeatRecords::saveSeat(int turnPos) const {
    const std::vector<Char*> seats = host_.getChars();
    if (turnPos < 0 || static_cast<std::size_t>(turnPos) >= seats.size() ||
        !seats[static_cast<std::size_t>(turnPos)]) {
        engine::logError("no seat at turn position " + std::to_string(turnPos) + " to save");
        // An empty array stands for a seat that could not be saved, so the caller still gets a
        // JSON value.
        return engine::JsonValue::array();
    }
    return seats[static_cast<std::size_t>(turnPos)]->saveData();
}

bool CharSeatRecords::checkSeat(int charId, const engine::JsonValue& record) const {
    std::string why;
    if (Char::checkRecord(charId, record, &why)) return true;
    engine::logError("seat record of character " + std::to_string(charId) + " refused: " + why);
    return false;
}

void CharSeatRecords::loadSeat(int turnPos, int charId, const engine::JsonValue& record) {
    host_.newSeatAt(turnPos, charId).loadData(record);
}

bool CharPlaySeats::hasSeat(int charId) const {
    return host_.getIdChar(charId) != nullptr;
}

std::vector<int> CharPlaySeats::hand(int charId) const {
    const Char* seat = host_.getIdChar(charId);
    return seat ? seat->allCards : std::vector<int>{};
}

bool CharPlaySeats::isBankrupt(int charId) const {
    const Char* seat = host_.getIdChar(charId);
    return seat && seat->char_state == DIED;
}

std::string CharPlaySeats::lotteries(int charId) const {
    const Char* seat = host_.getIdChar(charId);
    return seat ? seat->lotteries : std::string();
}

bool CharPlaySeats::isComputer(int charId) const {
    const Char* seat = host_.getIdChar(charId);
    return seat && seat->isAI;
}

bool CharPlaySeats::playsForHuman(int charId) const {
    const Char* seat = host_.getIdChar(charId);
    return seat && seat->useAI;
}

}  // namespace game
