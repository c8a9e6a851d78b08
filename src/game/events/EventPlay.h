#pragma once
// What the animated board events (src/game/events) use of the play controller (`ViewPlay`),
// which sits above them and implements this; tests use the real controller or a fake. The
// events reach it through EventPlay::play, which the play controller sets when it wakes and
// clears when it goes. Every event class is a component on the controller's scene object
// (`eventHost()`), so its timed steps die with the play scene.
//
// The seats, the board, the queue of pending events and the message board are the
// controller's own operations of the same name (BoardPlay, SeatHost and DialogPlay declare
// them too; one override serves all of them).

#include <string>
#include <vector>

#include "engine/sprite/FrameClip.h"
#include "game/data/CGPoint.h"

namespace engine {
class GameObject;
}

namespace game {

class BackGroundView;
class BuildData;
class Char;

class EventPlay {
public:
    virtual ~EventPlay() = default;

    static EventPlay* play;  // the live play controller, or null

    // ---- what every event uses ----
    virtual engine::GameObject& eventHost() = 0;  // the scene object the events are added to
    virtual Char* getCurrChar() = 0;              // the seat whose turn it is, or null
    virtual Char* getIdChar(int charId) = 0;      // the seat of that character, or null
    virtual Char* getChar(int turnIndex) = 0;     // the seat at a turn position, or null
    virtual BackGroundView* board() = 0;          // `imgBG`: the board view, or null
    // `tempBufferArr`: the queue of pending events, JSON records, oldest first.
    virtual std::vector<std::string>& tempBufferArr() = 0;
    virtual void goOnBufferEvent() = 0;  // the queue goes on (or the round, when empty)
    // `startSystemBoardEvent`: the message board (family, entry, speaker, special, values).
    virtual void startSystemBoardEvent(int family, int entry, int speaker, int specialId,
                                       const std::vector<std::string>& values) = 0;
    virtual void startThisRound() = 0;  // the current seat's round starts again
    // A named operation of the play controller after a delay ("goOnBufferEvent",
    // "conti_go_state_check").
    virtual void callPlayLater(const std::string& op, double delaySeconds) = 0;
    virtual void playSound(const std::string& name) = 0;  // a one-shot effect

    // ---- transport, moving and sweeping events ----
    // `startSendToHospital`: drops the head of the queue and the ambulance takes the seat.
    virtual void startSendToHospital(int charId) = 0;
    // `fade`: steps the sprite's alpha to `alpha` over `time` seconds, `repeatTimes` runs,
    // once or there and back (PingPong), as a step sequence of the play controller.
    virtual void fade(engine::GameObject& sprite, float time, float alpha, int repeatTimes,
                      engine::WrapMode wrapmode) = 0;

    // ---- land and blast events, area effects ----
    // `startDevelopEvent`: the development centre for the land at the board's selected cell.
    virtual void startDevelopEvent() = 0;
    // `checkNPCWork`: the current seat's attached god acts on the land of its cell.
    virtual bool checkNPCWork() = 0;
    // The lands and the living seats (on the street or in a hotel) in the blast square of
    // that side around a cell, in the square's cell order.
    virtual std::vector<BuildData*> checkAnyHouseBurn(CGPoint cell, int range) = 0;
    virtual std::vector<int> checkAnyOneHurt(CGPoint cell, int range) = 0;
    virtual void startFireHouseEvent(const std::vector<BuildData*>& lands) = 0;  // a fire each

protected:
    EventPlay() = default;
    EventPlay(const EventPlay&) = default;
    EventPlay& operator=(const EventPlay&) = default;
};

}  // namespace game
