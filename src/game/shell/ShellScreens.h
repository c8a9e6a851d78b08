#pragma once
// What the root controller needs of classes that later parts of the game provide: the
// screens it opens by state, and the play controller's pending-event queue. Those classes
// are reached by class name through the runtime's class registry and the scene; each one
// implements the matching interface here next to its BasicView base.

#include <functional>
#include <string>

namespace game {

// A screen that the root controller opens for a state. `mode` is the screen's own
// argument of its create operation (LOAD_MODE or SAVE_MODE for the save and load
// screen, 0 for every other). A screen class that does not implement it is only enabled.
class ScreenView {
public:
    virtual ~ScreenView() = default;
    virtual void openScreen(int mode) = 0;
};

// The play controller's queue of pending-event records (JSON texts).
class PendingEvents {
public:
    virtual ~PendingEvents() = default;
    virtual void removeTempBuffer1st() = 0;                   // drops the first record, if any
    virtual void addTempBuffer(const std::string& json) = 0;  // appends one record
};

// A mini-game view (src/game/minigames), opened by RootViewController::playGame: practice
// with a random character outside PLAY, or for the seat whose turn it is in PLAY.
class MiniGameView {
public:
    virtual ~MiniGameView() = default;
    virtual void init() = 0;                           // practice
    virtual void init(int player, bool practice) = 0;  // a given character
};

// What the root needs of the play controller to open a seat's mini-game: the character of
// the seat whose turn it is (-1 when there is none).
class CurrentSeat {
public:
    virtual ~CurrentSeat() = default;
    virtual int currentCharId() const = 0;
};

}  // namespace game
