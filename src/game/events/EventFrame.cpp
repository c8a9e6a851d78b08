/*
 * Holds the steps that board events share around their own animation. Before one, host finds the
 * object to add a component to, and secondStart reports a start that begin refuses. After one,
 * dropQueue clears the pending records and hurt or usecardRecord supplies the new ones.
 */
#include "game/events/EventFrame.h"

#include "engine/assets/Json.h"
#include "engine/core/Log.h"
#include "game/board/BackGroundView.h"
#include "game/data/Game.h"
#include "game/players/Char.h"

namespace game {

std::string EventFrame::usecardRecord(int toCharId, int cardId) {
    // Built from value-then-key pairs in one fixed order, so the writer gives equal records
    // equal texts.
    const engine::JsonValue record =
        Game::hashWithObjects(std::to_string(toCharId), "toCharId", std::to_string(cardId),
                              "event_id", kUseCard, "event");
    return engine::dump(record);
}

void EventFrame::hurt(Char& seat, int cardId, std::vector<std::string>& queue) {
    seat.char_state = HURT;
    seat.zeroStateCount(pDREAM);
    seat.zeroStateCount(pSLEEP);
    // Redrawn after the state and counters are set, so the picture is made from the new values.
    seat.updateStandImage();
    queue.push_back(usecardRecord(seat._id, cardId));
}

// The caller's own vector is emptied, so a reference taken before the call can be filled
// afterwards. Two records a and b are logged as a,b; an empty queue logs nothing.
void EventFrame::dropQueue(std::vector<std::string>& queue, std::string_view who) {
    if (!queue.empty()) {
        std::string dropped;
        for (const std::string& r : queue) dropped += (dropped.empty() ? "" : ",") + r;
        engine::logInfo(std::string(who) + " drops the pending events: " + dropped);
    }
    queue = std::vector<std::string>();
}

std::optional<CGPoint> EventFrame::firstCellOf(const BackGroundView& board, int code,
                                               std::string_view who) {
    const auto cells = board.searchMapForId(code);
    if (cells.empty()) {
        engine::logError(std::string(who) + ": the board has no square " + std::to_string(code));
        return std::nullopt;
    }
    // Element 0 of a hit is its layer and is skipped: {0, 4, 9} gives the point (4, 9).
    return CGPoint(static_cast<float>(cells.front()[1]), static_cast<float>(cells.front()[2]));
}

engine::GameObject* EventFrame::host(std::string_view who) {
    if (EventPlay::play == nullptr) {
        engine::logWarning(std::string(who) + ".create: no play controller");
        return nullptr;
    }
    return &EventPlay::play->eventHost();
}

void EventFrame::secondStart(std::string_view className) {
    engine::contractViolation(std::string(className) +
                              ".create: a second start while one runs; refused");
}

}  // namespace game
