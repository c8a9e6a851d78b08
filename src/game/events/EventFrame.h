#pragma once
// EventFrame: what the animated board events share besides their two base classes
// (BoardEvent for the scene-sprite events, DrawnEvent for the GUI-drawn ones):
//
//   - the start: `begin(instance)` hands back the component a create() runs on: the class's
//     kept component (a drawn event that ended), or a new one added to the play
//     controller's object. A start while an event of the class still runs is a fault of
//     the caller (the callers start the next only after the end call): it is a contract
//     violation (a test fails, the app logs it) and the start is refused, so the running
//     event still makes its one end call and nothing is carried twice;
//   - the pending-event record {"toCharId", "event_id", "event": "usecard"} that the
//     monster, the missile and the curse queue, always written the same way, so equal
//     records are equal texts (the missile compares them);
//   - hurting a seat, and dropping the queue before an event's own records (logged).
//
// docs/events.md describes the frame and lists the events.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/CGPoint.h"
#include "game/events/EventPlay.h"

namespace game {

class BackGroundView;
class Char;

class EventFrame {
public:
    static constexpr const char* kUseCard = "usecard";  // the record's "event"

    // The record of a card's hit on a seat, as JSON text: {"toCharId": id, "event_id":
    // card, "event": "usecard"}, the numbers as decimal texts, always in that order.
    static std::string usecardRecord(int toCharId, int cardId);

    // Hurts the seat: `HURT`, its dream and sleep counters zeroed, its standing picture
    // redrawn, and the record of `cardId` for it appended to the queue. The play
    // controller carries it to hospital when it runs the record.
    static void hurt(Char& seat, int cardId, std::vector<std::string>& queue);

    // Empties the queue before an event's own records; what was dropped is logged with
    // the event's name.
    static void dropQueue(std::vector<std::string>& queue, std::string_view who);

    // The first cell holding `code` in layer, row, column order; none (logged with `who`)
    // when the board has none, so no caller indexes an empty search.
    static std::optional<CGPoint> firstCellOf(const BackGroundView& board, int code,
                                              std::string_view who);

    // The object the events are added to: the play controller's, or null (logged).
    static engine::GameObject* host(std::string_view who);

    // The second start of a running event class: a contract violation, logged.
    static void secondStart(std::string_view className);

    // The component a create() of T runs on (see the top of the file), marked running; null
    // when the start is refused or there is no play controller.
    template <class T>
    static T* begin(T* instance) {
        if (instance != nullptr && !instance->destroyRequested() && instance->isRunning()) {
            secondStart(T::kClassName);
            return nullptr;
        }
        if (instance == nullptr || instance->destroyRequested()) {
            engine::GameObject* obj = host(T::kClassName);
            if (obj == nullptr) return nullptr;
            instance = &obj->addComponent<T>();
        }
        instance->markRunning();
        return instance;
    }
};

}  // namespace game
